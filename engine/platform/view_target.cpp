/*
 * Keeps one framebuffer with its two renderbuffers and rebuilds them only when the requested size
 * or sample count changes. A failed build frees everything and sets a flag that makes later bind()
 * calls return false at once.
 */
#include "engine/platform/view_target.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

void ViewTarget::drop() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names let drop() run twice without harm and tell bind() to build anew. failed_ is left
  // alone, so dropping does not allow another try.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
}

bool ViewTarget::bind(int width, int height, int samples, const char* what) {
  if (failed_) return false;
  if (fbo_ && (width_ != width || height_ != height || samples_ != samples)) drop();
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width;
    height_ = height;
    samples_ = samples;
    // Completeness is checked only after a build; a bind with matching size and samples skips
    // straight to the last step.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logError("renderer: no " + std::string(what) + " target of " + std::to_string(width) + " x " +
               std::to_string(height) + "; drawing without it");
      // Unbinding first leaves the window's framebuffer current, so the caller can go on drawing
      // there.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      drop();
      failed_ = true;
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

}  // namespace eng
