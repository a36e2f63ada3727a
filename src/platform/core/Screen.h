#pragma once
// The size of the game's screen in pixels. The desktop window sets it as it is resized; headless
// runs keep the reference size the UI is laid out for.
namespace zk {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

private:
    static inline int width_ = kReferenceWidth;
    static inline int height_ = kReferenceHeight;
};

} // namespace zk
