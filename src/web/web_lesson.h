#pragma once

#include "board_access.h"
#include "board_painter.h"
#include "browser_zoom.h"
#include "control_mouse.h"
#include "dom.h"
#include "lesson/layout.h"
#include "lesson/lesson.h"
#include "pointer_gate.h"
#include "web_picture.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace web {

// The lesson's page, built from the layout: HTML controls at the designed places and the board
// canvas. The lesson is the single source of truth; after every handler the controls are synced
// from it and the board is painted at the next display frame.
class WebLesson {
public:
    explicit WebLesson(val stage);

    BoardPainter& painter() { return *painter_; }
    const WebPicture& picture() const { return picture_; }
    int framesPainted() const { return frames_; }

private:
    struct Bound {
        const lesson::layout::ControlLayout* layout;
        val element; // what is placed: the control, or the label around a box
        val input;   // what is enabled and checked
        lesson::Control* state;
        std::optional<bool> pressed; // a toggle's, as last told
    };

    void build();
    void addFullScreenControl();
    void wire(const Bound& bound);
    void focusAfter(size_t index);
    void layOut();
    double textZoom() const;
    void watchPixelRatio();
    template <class Handler>
    void run(Handler handler);
    void endBoardDrag();
    void sync();
    void tellPressed();
    void requestPaint();
    void paintFrame();
    void quit();

    struct PointerEvent {
        int id = 0, button = -1, buttons = 0;
        float x = 0, y = 0;
        std::vector<std::pair<float, float>> merged; // board positions of the merged moves
    };
    static constexpr int kMaxMerged = 64;
    PointerEvent readPointer(const val& event);
    void onPointerDown(val event);
    void press(const PointerEvent& p, const val& event);
    bool boardKeeps(int id) const;
    void onPointerMove(val event);
    void onPointerEnd(val event);
    void onCaptureLost(val event);
    void onPointerElsewhere(val event);
    void onKey(val event);
    void onPenKey(const val& pen, val event);
    void dropKeys();
    void useKeyboard(bool on);

    val stage_;
    val window_ = val::global("window");
    WebPicture picture_;
    lesson::Lesson lesson_;
    std::optional<BoardPainter> painter_;
    std::optional<BoardAccess> access_;
    val frame_ = val::undefined();
    val canvas_ = val::undefined();   // the board, where the pointer is taken
    val underlay_ = val::undefined(); // under it: the picture and the shapes that keep still
    val overlay_ = val::undefined();  // over it: still shapes that lie above moving ones
    std::vector<Bound> controls_;
    val fullScreen_ = val::undefined();
    val separators_ = val::undefined(); // the dotted lines, in a layer of device pixels
    val textProbe_ = val::undefined();  // 1em at 100px: grows with a zoom of the text alone
    lesson::Controls synced_;
    bool everSynced_ = false;
    std::set<std::string> watchedRatios_; // the media queries of the ratios met, one watcher each
    bool ended_ = false; // after 終了 the page takes no input, as the desktop window is gone

    PointerGate gate_;
    int heldButtons_ = 0;
    std::optional<int> grabbed_; // the pointer whose buttons went down on the board, until all are up
    std::optional<ControlMouse> controlMouse_;

    double scale_ = 1; // the board's CSS pixels per lesson pixel
    BrowserZoom zoom_;
    double boardLeft_ = 0, boardTop_ = 0;         // the canvas's client position
    double boardPageLeft_ = 0, boardPageTop_ = 0; // and its place on the page, which may scroll
    void followScroll();
    lesson::Board painted_;
    bool paintRequested_ = false;
    bool mustPaint_ = true;
    int frames_ = 0;
};

} // namespace web
