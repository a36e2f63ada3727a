/*
 * Keeps one framebuffer from frame to frame with its size beside it: bind() remakes it only when
 * the size asked for differs, and present() copies from that recorded size, so it has to follow a
 * bind() that returned true.
 */
#include "platform/render/GlSceneTarget.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace zk {

GlSceneTarget::~GlSceneTarget() { release(); }

void GlSceneTarget::scaledSize(int width, int height, float scale, int& w, int& h) {
    const float s = std::clamp(scale, 0.25f, 1.0f);
    // Rounded to the nearest pixel: 1366 at 0.25 is 341.5, so 342. A window of zero size still
    // gives 1, as an attachment without pixels would leave the framebuffer incomplete.
    w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s)));
    h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)));
}

void GlSceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names let the destructor call this again after a failed bind(), and make the next
    // bind() build anew.
    fbo_ = color_ = depth_ = 0;
    w_ = h_ = 0;
}

bool GlSceneTarget::bind(int w, int h) {
    if (!fbo_ || w != w_ || h != h_) {
        release();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warn("renderer: no {}x{} framebuffer for the render scale; drawing at full size", w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            return false;
        }
        w_ = w;
        h_ = h;
    }
    // Needed even when nothing was remade: the renderer calls again after its shadow pass, which
    // leaves the window's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void GlSceneTarget::present(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only: GL refuses linear filtering for a depth blit.
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

} // namespace zk
