#include "widgets/ScrollArea.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <cstdlib>
#include <cstring>

// Runs frames of a 200-tile list that keeps moving, or the same number of
// empty frames: "scroll N" or "empty N". Run under callgrind by the bench.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool scroll = argc > 1 && std::strcmp(argv[1], "scroll") == 0;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 0;

    QQuickItem stage;
    stage.setSize(QSizeF(768, 1024));
    auto *content = new QQuickItem(&stage);
    for (int i = 0; i < 200; ++i) {
        auto *tile = new QQuickItem(content);
        tile->setPosition(QPointF((i % 4) * 163, (i / 4) * 270));
        tile->setSize(QSizeF(155, 262));
        (new QQuickItem(tile))->setSize(QSizeF(150, 225));
    }
    content->setHeight(50 * 270);
    ScrollArea area(content, &stage, 800, true);
    area.setFramesDriven(false);
    content->setY(-5000);

    volatile int emptyFrames = 0;
    auto emptyFrame = [&] { emptyFrames = emptyFrames + 1; };
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 20 == 0 && scroll)
            area.on_wheel(frame % 40 ? 1 : -1);   // keep it coasting both ways
        if (scroll)
            area.on_enter_frame();
        else
            emptyFrame();
    }
    return 0;
}
