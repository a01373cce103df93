// A gameplay level built in code for the level-manager tests: the player (robot with its p1
// marker), the excavator and its camera and controls, the panels with their texts, the sounds
// and six levels with their groups and spawn points. Fields are set before the manager wakes.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "state/level_manager.h"

namespace game::test {

// An entry left as {} describes a timed level with objective 5 and a LevelTime of 120. Only these
// three values vary between levels; build() derives the group, spawn point and instruction text
// from the entry's index.
struct LevelSpec {
  int objective = 5;
  bool timed = true;
  float time = 120;
};

/// Objects of one level run; `start(level)` adds the manager and steps the first frame.
struct LevelRig {
  // The world is kept by pointer, so it must outlive the rig.
  explicit LevelRig(eng::World& w) : world(&w) {}

  // A null parent makes a root object. The active flag is applied after creation, so an object
  // made with active = false still exists and can be wired to fields and given children.
  eng::GameObject& make(const std::string& name, eng::GameObject* parent = nullptr, bool active = true) {
    eng::GameObject& g = world->create(name, parent ? &parent->transform() : nullptr);
    g.setActive(active);
    return g;
  }
  eng::Text* text(const std::string& name, eng::GameObject* parent) {
    return make(name, parent).addComponent<eng::Text>();
  }

  /// A silent clip one second long.
  static eng::Asset<eng::AudioClip> clip(const std::string& name) {
    // The samples are made in memory: one channel with kSampleRate zeros plays for exactly one
    // second. The path, such as "audio/music.json", is only put together from the name here.
    return {"audio/" + name + ".json",
            eng::AudioClip::fromSamples(name, 1, std::vector<int16_t>(eng::AudioClip::kSampleRate, 0))};
  }

  /// Builds everything and adds the LevelManager; the first step runs its start.
  LevelManager& build(const std::vector<LevelSpec>& specs) {
    // The batch has to be declared before anything is made and last until build() returns. The
    // manager's fields and Levels are filled in well after addComponent, and without the batch it
    // could wake with null pointers and no levels.
    eng::World::AwakeBatch batch(*world);
    // Both forms carry the "Player" tag, as in the gameplay scene; the active one is in play.
    player = &make("Player");
    player->tag = "Player";
    robot = &make("Robot", player);
    p1 = &make("p1", robot);
    // With the robot unmoved at the origin, this puts p1 at (0, 2.5, -1), pitched by 10 degrees.
    p1->transform().setLocalPosition({0, 2.5f, -1});
    p1->transform().setLocalEulerAngles({10, 0, 0});
    car = &make("Tank", nullptr, false);
    car->tag = "Player";
    carCamera = &make("CarCamera", nullptr, false);
    carButtons = &make("CarButtons", nullptr, false);
    swapBtn = &make("SwapButton", nullptr, false);
    tutorialCamera = &make("TutorialCamera");
    tutObj = &make("Tutorial", nullptr, false);
    eng::GameObject& canvas = make("Canvas");
    map = make("MapBackground", &canvas).addComponent<eng::CanvasGroup>();
    // The map background starts fully transparent and not interactable, while its object stays
    // active.
    map->alpha = 0;
    map->interactable = false;
    levelComplete = &make("LevelComplete", &canvas, false);
    finalComplete = &make("FinalComplete", &canvas, false);
    levelFailed = &make("LevelFailed", &canvas, false);
    instructionPanel = &make("InstructionPanel", &canvas, false);
    loading = &make("LoadingScreen", &canvas, false);
    timer = &make("Timer", &canvas, false);
    uploaded = &make("ScoreUploaded", &canvas, false);
    uploadFailed = &make("ScoreUploadFailed", &canvas, false);
    music = make("Music").addComponent<eng::AudioSource>();
    music->clip = clip("music");
    music->loop = true;
    fx = make("FX").addComponent<eng::AudioSource>();
    countdown = &make("CountdownWarning", nullptr, false);
    // No manager field is given this source; tests reach it through the rig's engine pointer.
    engine = make("EngineHum").addComponent<eng::AudioSource>();
    engine->clip = clip("engine");
    engine->loop = true;

    lm = make("LevelManager").addComponent<LevelManager>();
    lm->Car = car;
    lm->CarCamera = carCamera;
    lm->CarButtons = carButtons;
    lm->swapBtn = swapBtn;
    lm->TutorialCamera = tutorialCamera;
    lm->p1 = p1;
    lm->tutOBJ = tutObj;
    lm->mapBackground = map;
    lm->PlayerMain = player;
    auto& ge = lm->Game_Elements;
    ge.LevelComplete = levelComplete;
    ge.FinalComplete = finalComplete;
    ge.LevelFailed = levelFailed;
    ge.Instruction_Panel = instructionPanel;
    ge.LoadingScreen = loading;
    ge.Timer = timer;
    // The chained assignment leaves the rig and the manager pointing at the same Text, so a test
    // reads exactly what the manager writes.
    ge.Timer_text = timerText = text("TimerText", timer);
    ge.InstructionText = instructionText = text("InstructionText", instructionPanel);
    auto& sfx = lm->SFX_Elements;
    sfx.Background_SFX = &music->gameObject();
    sfx.FXAudioSource = fx;
    sfx.LevelCompleteSFX = clip("level_complete");
    sfx.LevelFailedSFX = clip("level_failed");
    sfx.CoundDownSFX = countdown;
    // Each result panel gets its own four texts under the same names, so "Kills" exists twice and
    // only the parent tells them apart. The fields ending in f belong to FinalComplete.
    lm->kiledenemy = text("Kills", levelComplete);
    lm->timebouns = text("TimeBonus", levelComplete);
    lm->previousscore = text("Previous", levelComplete);
    lm->totalscore = text("Total", levelComplete);
    lm->kiledenemyf = text("Kills", finalComplete);
    lm->timebounsf = text("TimeBonus", finalComplete);
    lm->previousscoref = text("Previous", finalComplete);
    lm->totalscoref = text("Total", finalComplete);
    lm->scoreuploaddilog = uploaded;
    lm->scoreuploadfailde = uploadFailed;
    // Every level gets a different spawn pose, which shows which one was used: i = 2 gives
    // "Level3", inactive, with "Spawn3" at (20, 0, 5) turned 60 degrees. Groups and spawns are
    // appended without being cleared, so build() is meant to run once per rig.
    for (size_t i = 0; i < specs.size(); ++i) {
      Level_Data L;
      groups.push_back(&make("Level" + std::to_string(i + 1), nullptr, false));
      eng::GameObject& spawn = make("Spawn" + std::to_string(i + 1));
      spawn.transform().setPosition({float(i) * 10, 0, 5});
      spawn.transform().setEulerAngles({0, float(i) * 30, 0});
      spawns.push_back(&spawn);
      L.LevelObject = groups.back();
      L.SpawnPoint = &spawn.transform();
      L.Objective = specs[i].objective;
      L.isTimeBased = specs[i].timed;
      L.LevelTime = specs[i].time;
      L.Instruction = "Mission " + std::to_string(i + 1);
      lm->Levels.push_back(L);
    }
    return *lm;
  }

  // The rig deletes none of these objects; they are created through the world. Apart from world,
  // the pointers stay null until build() has run.
  eng::World* world;
  LevelManager* lm = nullptr;
  eng::GameObject *player = nullptr, *robot = nullptr, *p1 = nullptr, *car = nullptr, *carCamera = nullptr;
  eng::GameObject *carButtons = nullptr, *swapBtn = nullptr, *tutorialCamera = nullptr, *tutObj = nullptr;
  eng::GameObject *levelComplete = nullptr, *finalComplete = nullptr, *levelFailed = nullptr;
  eng::GameObject *instructionPanel = nullptr, *loading = nullptr, *timer = nullptr;
  eng::GameObject *uploaded = nullptr, *uploadFailed = nullptr, *countdown = nullptr;
  eng::CanvasGroup* map = nullptr;
  eng::Text *timerText = nullptr, *instructionText = nullptr;
  eng::AudioSource *music = nullptr, *fx = nullptr, *engine = nullptr;
  // Both are indexed from zero, so groups[0] and spawns[0] belong to level 1.
  std::vector<eng::GameObject*> groups, spawns;
};

}  // namespace game::test
