#include "ServiceSuite.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/SearchBox.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "downloads/Downloads.h"

#include <QFontMetricsF>
#include <QHash>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>

// Type a phone user can read, judged in the grabbed frame of every main
// screen on the two phone windows: every text on the window is drawn at
// least 12 px (secondary, muted text) or 13 px (everything else) high, its
// ink in the frame is as tall as a font of that size draws it, it stands
// out from what lies behind it by at least 4.5:1 (WCAG AA), and a button's
// caption lies inside the button.
class ReadableTypeTest : public ServiceSuite
{
    Q_OBJECT

    static constexpr qreal secondaryFloor = 12;
    static constexpr qreal bodyFloor = 13;
    static inline const QColor muted{0x9aa5b1};

    QQuickWindow *window() { return root().window(); }

    struct Shown
    {
        QQuickItem *text;
        QRect area;        // on the window, in pixels
        qreal pixelSize;   // as drawn
        QString what;
    };

    // Whether the whole of item is drawn: visible, not faded out, and inside
    // the window and every clipping parent (a list's window).
    bool wholeOnWindow(QQuickItem *item)
    {
        if (!item->isVisible())
            return false;
        const QRect inner = ScreenChecks::onWindow(item).toAlignedRect().adjusted(1, 1, -1, -1);
        if (!QRect(QPoint(0, 0), window()->size()).contains(inner))
            return false;
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            // The banner area's own face lies beneath its banners' pictures.
            if (up->opacity() <= 0.01 || up->objectName() == QLatin1String("BannerPlaceholder"))
                return false;
            if (up != item && up->clip() && !ScreenChecks::onWindow(up).toAlignedRect().contains(inner))
                return false;
        }
        return true;
    }

    // Every visible, non-empty text below scope that is drawn whole.
    QList<Shown> textsOnWindow(QQuickItem *scope)
    {
        QList<Shown> shown;
        const QRect display(QPoint(0, 0), window()->size());
        const QList<QQuickItem *> items = Elements::findAll<QQuickItem>(scope);
        for (QQuickItem *item : items) {
            if (!item->inherits("QQuickText"))
                continue;
            const QString text = item->property("text").toString().trimmed();
            if (text.isEmpty() || item->width() <= 0 || item->height() <= 0 || !wholeOnWindow(item))
                continue;
            const QRectF onWindow = ScreenChecks::onWindow(item);
            const qreal scale = onWindow.height() / item->height();
            const QFont font = item->property("font").value<QFont>();
            shown.append({item, onWindow.toAlignedRect() & display, font.pixelSize() * scale,
                          item->objectName() + QStringLiteral(" \"") + text.left(30) + QLatin1Char('"')});
        }
        return shown;
    }

    // The button a text is the caption of: a TapButton at most three parents up.
    static QQuickItem *buttonAround(QQuickItem *text)
    {
        QQuickItem *up = text->parentItem();
        for (int level = 0; up && level < 3; ++level, up = up->parentItem())
            if (up->inherits("TapButton"))
                return up;
        return nullptr;
    }
    // Where the text's letters are drawn, on the window: its content box,
    // placed in its item by its alignment.
    static QRectF drawnText(QQuickItem *text)
    {
        const qreal width = text->property("contentWidth").toReal();
        const qreal height = text->property("contentHeight").toReal();
        const int align = text->property("horizontalAlignment").toInt();
        const qreal x = align == Qt::AlignHCenter ? (text->width() - width) / 2
                        : align == Qt::AlignRight ? text->width() - width : 0;
        const qreal y = (text->height() - height) / 2;
        return text->mapRectToScene(QRectF(x, std::max<qreal>(0, y), width, std::min(height, text->height())));
    }

    // The colour most pixels of the area have: what the text stands on.
    static QColor backdrop(const QImage &frame, const QRect &area)
    {
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[frame.pixel(x, y) & 0xfcfcfc];
        QRgb best = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most)
                best = it.key(), most = it.value();
        return QColor(best);
    }
    static qreal luminance(const QColor &c)
    {
        const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }
    static qreal contrast(const QColor &a, const QColor &b)
    {
        const qreal la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    // The text's colour as drawn: at the opacity of it and its parents.
    static QColor drawn(QQuickItem *text, const QColor &under)
    {
        qreal opacity = 1;
        for (QQuickItem *item = text; item; item = item->parentItem())
            opacity *= item->opacity();
        const QColor colour = text->property("color").value<QColor>();
        const auto mix = [opacity](qreal top, qreal bottom) { return top * opacity + bottom * (1 - opacity); };
        return QColor::fromRgbF(mix(colour.redF(), under.redF()), mix(colour.greenF(), under.greenF()),
                                mix(colour.blueF(), under.blueF()));
    }
    // Judges the texts of scope (the screen shown now, or the box over it)
    // in the frame; name keeps its PNG.
    void judgeFrame(const QString &name, QQuickItem *scope = nullptr)
    {
        if (!scope)
            scope = root().element(Screens::label(root().navigation().current()));
        QVERIFY(scope);
        QVERIFY(nextFrame(window()));
        const QImage frame = ScreenChecks::keptFrame(window(), QStringLiteral("type-") + name);
        const QList<Shown> texts = textsOnWindow(scope);
        QVERIFY2(texts.size() >= 3, qPrintable(name));
        int inkJudged = 0;
        for (const Shown &shown : texts) {
            const QColor colour = shown.text->property("color").value<QColor>();
            const bool secondary = colour == muted;
            const qreal floor = secondary ? secondaryFloor : bodyFloor;
            const QString where = name + QStringLiteral(": ") + shown.what;
            // A mark alone (▶, ✕) is a picture, not words: its size is the
            // button's affair; its contrast and room are judged below.
            const bool words = shown.text->property("text").toString().contains(QRegularExpression(QStringLiteral("[\\p{L}\\p{N}]")));
            QVERIFY2(!words || shown.pixelSize >= floor - 0.05,
                     qPrintable(where + QStringLiteral(" drawn at %1 px").arg(shown.pixelSize, 0, 'f', 1)));

            // A caption of a button lies within the button, with room.
            if (QQuickItem *button = buttonAround(shown.text)) {
                const QRectF face = ScreenChecks::onWindow(button).adjusted(2, 2, -2, -2);
                const QRectF ink = drawnText(shown.text);
                QVERIFY2(face.contains(ink), qPrintable(where + QStringLiteral(" runs past its button: %1,%2 %3x%4 in %5,%6 %7x%8").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height()).arg(face.x()).arg(face.y()).arg(face.width()).arg(face.height())));
            }

            const QColor under = backdrop(frame, shown.area);
            const qreal ratio = contrast(drawn(shown.text, under), under);
            QVERIFY2(ratio >= 4.5, qPrintable(where + QStringLiteral(" contrast %1:1").arg(ratio, 0, 'f', 2)));

            // The ink of a line: a text of the floor's size draws its
            // capitals and digits this tall; a smaller font cannot.
            QFont font = shown.text->property("font").value<QFont>();
            font.setPixelSize(qRound(floor));
            const qreal capHeight = QFontMetricsF(font).capHeight();
            const QString text = shown.text->property("text").toString();
            if (!text.contains(QRegularExpression(QStringLiteral("[A-Z0-9]"))))
                continue;
            const int ink = ScreenChecks::tallestLineInk(frame, shown.area, under);
            QVERIFY2(ink >= capHeight - 1,
                     qPrintable(where + QStringLiteral(" ink %1 px, a %2 px font's capitals %3 px")
                                           .arg(ink).arg(floor).arg(capHeight, 0, 'f', 1)));
            ++inkJudged;
        }
        QVERIFY2(inkJudged >= 3, qPrintable(name));
    }

    void waitForList()
    {
        QVERIFY(ScreenChecks::picturesShown(window(), root().element(Screens::label(root().navigation().current()))));
    }
    void navigate(const QString &key)
    {
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        root().navigation().DoNavigateTo(key);
        QVERIFY(shown.wait(15000));
        waitForList();
    }

private slots:
    void initTestCase() { QVERIFY(startService()); }

    void everyScreenOnAPhone_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("432x768") << QSize(432, 768);
        QTest::newRow("360x640") << QSize(360, 640);
    }
    void everyScreenOnAPhone()
    {
        QFETCH(QSize, size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('-');
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        QVERIFY(m_app->startOnWindow(size));
        AppRoot &app = root();
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 30000);
        app.overlays().HideAlert();
        waitForList();
        judgeFrame(tag + QStringLiteral("home"));

        navigate(QStringLiteral("movies"));
        judgeFrame(tag + QStringLiteral("movies"));

        // Search results, typed into the box as a user does.
        SearchBox *box = app.catalogue().searchBox();
        QVERIFY(box && box->isVisible());
        WindowInput::tap(window(), Elements::find(box, QStringLiteral("searchText")));
        QTRY_VERIFY_WITH_TIMEOUT(Elements::find(box, QStringLiteral("searchText"))->hasActiveFocus(), 5000);
        QSignalSpy listed(&app.catalogue(), &Catalogue::listShown);
        for (QChar c : QStringLiteral("the"))
            QTest::keyClick(window(), c.toLatin1());
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(listed.wait(15000));
        waitForList();
        judgeFrame(tag + QStringLiteral("search"));

        app.navigation().DoNavigateTo(QStringLiteral("music"));
        QTRY_VERIFY_WITH_TIMEOUT(app.navigation().current() == Screen::Thumbs && !app.overlays().isShown(Box::Busy)
                                     && Elements::isVisible(app.element(Screens::label(Screen::Thumbs)),
                                                            QStringLiteral("TamvorTab")), 15000);
        waitForList();
        judgeFrame(tag + QStringLiteral("music"));

        QSignalSpy product(&app.catalogue(), &Catalogue::productShown);
        app.catalogue().LoadProduct(QStringLiteral("1"));
        QVERIFY(product.wait(15000));
        waitForList();
        judgeFrame(tag + QStringLiteral("details"));

        app.navigation().DoNavigateTo(QStringLiteral("mybox"));
        QVERIFY(app.downloads().isDownloadBoxOpen());
        QVERIFY(ScreenChecks::picturesShown(window(), app.downloads().box().item()));
        judgeFrame(tag + QStringLiteral("mybox"), app.downloads().box().item());
        app.downloads().HideDownloadBox();

        app.navigation().DoNavigateTo(QStringLiteral("settings"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 10000);
        judgeFrame(tag + QStringLiteral("settings"));

        app.overlays().ShowLoginModal();
        judgeFrame(tag + QStringLiteral("login"), app.element(Box::loginModal));
        app.overlays().HideLoginModal();

        app.navigation().ConfirmExitApp();
        judgeFrame(tag + QStringLiteral("prompt"), app.element(Box::PromptBox));
        app.overlays().HidePrompt();
    }
};

QTEST_MAIN(ReadableTypeTest)
#include "tst_readable_type.moc"
