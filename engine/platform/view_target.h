// An offscreen colour and depth target the 3D view is drawn into before it reaches the
// window: multisampled for smoothed edges, or smaller than the window at a render scale
// below 1. Needs a current GL context; drop() before the context goes.
#pragma once

#include <epoxy/gl.h>

namespace eng {

/// One framebuffer with a colour and a depth-stencil renderbuffer.
class ViewTarget {
 public:
  /// Binds the target, (re)made at `width` x `height` pixels with `samples` per pixel
  /// (0: not multisampled). False when the driver cannot make it; it is then not tried again
  /// and `what` (the feature that needed it) is reported once.
  bool bind(int width, int height, int samples, const char* what);
  /// Frees the GL objects.
  void drop();
  GLuint fbo() const { return fbo_; }
  /// The driver could not make the target once: the view is drawn without it.
  bool failed() const { return failed_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool failed_ = false;
};

}  // namespace eng
