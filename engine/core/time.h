// Game time of a World. Read through world.time(); the time scale is set by game code.
#pragma once

namespace eng {

/// Frame and fixed-step clock. Inside fixedUpdate, `time` is the fixed-step time and
/// `deltaTime` reads `fixedDeltaTime`.
struct Time {
  float time = 0;                   ///< seconds of scaled game time at the start of this frame
  float deltaTime = 0;              ///< seconds of scaled time since the last frame
  float unscaledTime = 0;           ///< seconds of real time at the start of this frame
  float unscaledDeltaTime = 0;      ///< seconds of real time since the last frame
  float fixedDeltaTime = 0.02f;     ///< seconds per physics step
  float timeScale = 1;              ///< 0 freezes game time, fixed steps and game-time waits
  float maximumDeltaTime = 0.333f;  ///< cap on one frame's time, seconds
  float fixedTime = 0;              ///< seconds of game time at the last fixed step
  float realtimeSinceStartup = 0;
  int frameCount = 0;      ///< frames stepped so far (1 during the first frame)
  int fixedStepCount = 0;  ///< fixed steps begun so far (1 during the first fixed step)
  bool inFixedStep = false;
};

}  // namespace eng
