/*
 * Drives the purchase prompt of one running app with hand-made service answers, then once with a
 * real answer from the development service. The static helpers build the XML of an answer,
 * ShowPromptNew() fills the sheet from it, and the cases read the texts, colours and states back
 * from the elements on screen before they tap an offer, cancel or press a key. Price sentences and
 * logo widths are checked as plain functions, without showing the prompt. The app and its service
 * are shared by the cases, so a case has to leave no box, busy indicator or overlay behind for the
 * next one.
 */
#include "NextFrame.h"
#include "PurchaseFixture.h"

#include "core/TapButton.h"
#include "purchase/Prices.h"
#include "purchase/PurchasePrompt.h"

// The purchase prompt: what each offer shows for an answer, what a tap on
// it does, and how it looks with a real operator offer.
class PromptTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;

    // The object that controls the prompt. f.prompt() is something else: the element on screen,
    // which taps and text lookups need.
    PurchasePrompt &prompt() { return f.purchases().prompt(); }
    QQuickItem *offer(const QString &name) { return Elements::find(f.prompt(), name); }
    QString text(const QString &offerName, const QString &field) { return Elements::text(offer(offerName), field); }

    // Wraps inner in a successful answer with a fixed caption and sentence. The parse result is
    // dereferenced unchecked, so inner must keep the XML well formed. The bold tags are escaped in
    // the XML and therefore arrive as the literal text <b>One</b>, not as child elements.
    static ServiceAnswer answer(const QString &inner)
    {
        return *ServiceAnswer::parse(
            (QStringLiteral("<response><status>SUCCESS</status><caption>RENT One</caption>"
                            "<statusMessage>You are about to rent &lt;b&gt;One&lt;/b&gt;.</statusMessage>")
             + inner + QStringLiteral("</response>"))
                .toUtf8());
    }
    // A size of "0" stands for a format without a file: its offer then shows N/A and ignores taps.
    static QString files(const QString &mp4, const QString &threeGp)
    {
        return QStringLiteral("<fileDetails><file_mp4>%1</file_mp4><file_3gp>%2</file_3gp></fileDetails>").arg(mp4, threeGp);
    }
    // An operator offer with its own price for the 3GP file. The background colour E4002B is the
    // operatorTint the rows expect on that offer. Rows without an operator offer send
    // <telco>0</telco> instead.
    static QString telco(const QString &amount, const QString &logo = {})
    {
        return QStringLiteral("<telco><logo>%1</logo><background_color_code>E4002B</background_color_code>"
                              "<text_color_code>FFFF00</text_color_code><message>Pay with airtime</message>"
                              "<amount>%2</amount></telco>").arg(logo, amount);
    }

private slots:
    // Runs once, so the cases share one app. Nobody is logged in: the prompt is used as a guest
    // sees it.
    void initTestCase()
    {
        QVERIFY(f.startService());
        f.app = std::make_unique<AppHarness>(f.service->base());
        QVERIFY(f.startApp());
    }
    // Also runs after a failed case, which returns early with its prompt still up. Without this
    // the next case would begin under an open sheet.
    void cleanup()
    {
        if (prompt().isShown())
            prompt().HidePrompt();
    }
    // The app can only go here, after the last cleanup(), because cleanup() reaches the prompt
    // through it.
    void cleanupTestCase() { f.app.reset(); }

    void offersFromTheAnswer_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("mp4");       // size, caption, price
        QTest::addColumn<bool>("mp4Answers");
        QTest::addColumn<QStringList>("threeGp");   // size, caption, price, operator text
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<bool>("threeGpAnswers");
        // The 3GP offer's tint when no operator offer is given. A 3GP offer without a file turns
        // 666666 instead, as the last row expects.
        const QColor plain(0x34, 0x49, 0x5E);
        const QColor operatorTint(0xE4, 0x00, 0x2B);
        QTest::newRow("both free") << "<amount>N0.00</amount>" + files("12.5 MB", "3.1 MB") + "<telco>0</telco>" << "RENT"
                                   << QStringList{"Size: 12.5 MB", "RENT MP4", "Free"} << true
                                   << QStringList{"Size: 3.1 MB", "RENT 3GP", "Free", ""} << plain << true;
        // The operator's amount applies to the 3GP offer alone: N0.0 makes that one "Free" while
        // the MP4 offer still asks N300.00.
        QTest::newRow("operator offer free") << "<amount>N300.00</amount>" + files("12.5 MB", "3.1 MB") + telco("N0.0")
                                             << "RENT" << QStringList{"Size: 12.5 MB", "RENT MP4", "N300.00"} << true
                                             << QStringList{"Size: 3.1 MB", "RENT 3GP", "Free", "Pay with airtime"}
                                             << operatorTint << true;
        // The button captions come from the word handed to the prompt, not from the answer: its
        // caption says RENT, yet the offers read STREAM.
        QTest::newRow("operator price") << "<amount>N300.00</amount>" + files("12.5 MB", "3.1 MB") + telco("N250.00")
                                        << "STREAM" << QStringList{"Size: 12.5 MB", "STREAM MP4", "N300.00"} << true
                                        << QStringList{"Size: 3.1 MB", "STREAM 3GP", "N250.00", "Pay with airtime"}
                                        << operatorTint << true;
        // Without an operator offer the 3GP file costs the answer's own amount, here N1,500.00.
        // The MP4 offer shows N/A as its price although an amount was given, since it has no file
        // to sell.
        QTest::newRow("no mp4 file") << "<amount>N1,500.00</amount>" + files("0", "3.1 MB") + "<telco>0</telco>" << "BUY"
                                     << QStringList{"Size: N/A", "BUY MP4", "N/A"} << false
                                     << QStringList{"Size: 3.1 MB", "BUY 3GP", "N1,500.00", ""} << plain << true;
        // With neither files nor a word, both offers are dead and the captions fall back to
        // DOWNLOAD.
        QTest::newRow("nothing given, no word") << QString() << QString()
                                                << QStringList{"Size: N/A", "DOWNLOAD MP4", "N/A"} << false
                                                << QStringList{"Size: N/A", "DOWNLOAD 3GP", "N/A", ""}
                                                << QColor(0x66, 0x66, 0x66) << false;
    }
    // Shows the prompt for one row, compares what it displays, then tries a dead offer if the row
    // has one, and finally takes a working offer or cancels.
    void offersFromTheAnswer()
    {
        QFETCH(QString, inner);
        QFETCH(QString, word);
        QFETCH(QStringList, mp4);
        QFETCH(bool, mp4Answers);
        QFETCH(QStringList, threeGp);
        QFETCH(QColor, tint);
        QFETCH(bool, threeGpAnswers);
        // The callback writes here by reference, so the prompt must be closed before this function
        // returns. Both ways out below check that it is.
        QStringList chosen;
        const ServiceAnswer offerAnswer = answer(inner);
        // Like every caller, the callback starts its request under the busy indicator.
        prompt().ShowPromptNew(offerAnswer.caption(), offerAnswer.statusMessage(), offerAnswer, QStringLiteral("zarnel"),
                               [&](const QString &fileType) {
                                   chosen << fileType;
                                   f.overlays().GetBusy(QStringLiteral("Processing..."));
                               },
                               word);
        QVERIFY(prompt().isShown());
        QVERIFY(f.overlays().isOverlayShown());
        QCOMPARE(Elements::text(f.prompt(), QStringLiteral("title")), QStringLiteral("RENT One"));
        QCOMPARE(Elements::text(f.prompt(), QStringLiteral("message")), QStringLiteral("You are about to rent <b>One</b>."));
        // The advert place shows only when the last list answer named adverts for it.
        QQuickItem *adverts = Elements::find(f.prompt(), QStringLiteral("advertSlide"));
        QCOMPARE(adverts->isVisible(), !Elements::find(adverts, QStringLiteral("adsContainer"))->childItems().isEmpty());
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{text("BtnMp4", "file_size"), text("BtnMp4", "downloadCaption"), text("BtnMp4", "prize")}), mp4);
        QCOMPARE((QStringList{text("Btn3gp", "file_size"), text("Btn3gp", "downloadCaption"), text("Btn3gp", "prize"),
                              text("Btn3gp", "telco_info")}),
                 threeGp);
        QCOMPARE(offer("Btn3gp")->property("tint").value<QColor>(), tint);
        // "state 2" is the logo place without a logo. Once a logo has been placed it is "state 1",
        // as the rendering case checks.
        QCOMPARE(Elements::find(Elements::find(f.prompt(), QStringLiteral("networkLogo")), QStringLiteral("container"))->state(),
                 QStringLiteral("state 2"));

        // An offer without a file ignores its tap; the other closes the
        // prompt and answers once with its format.
        const QString first = mp4Answers ? QStringLiteral("Btn3gp") : QStringLiteral("BtnMp4");
        // For the "no mp4 file" row, first is BtnMp4 and firstAnswers is false, so that offer is
        // tapped and must do nothing; taken is then Btn3gp. For "both free" both offers answer, so
        // the dead tap is skipped and BtnMp4 is taken.
        const bool firstAnswers = mp4Answers ? threeGpAnswers : false;
        if (!firstAnswers) {
            QVERIFY(f.tap(f.prompt(), first));
            QVERIFY(prompt().isShown());
            QVERIFY(chosen.isEmpty());
        }
        const QString taken = mp4Answers ? QStringLiteral("BtnMp4") : threeGpAnswers ? QStringLiteral("Btn3gp") : QString();
        // No offer can be taken, so cancel is the way out, and the callback must not have run.
        if (taken.isEmpty()) {
            QVERIFY(f.tap(f.prompt(), QStringLiteral("cancel")));
            QVERIFY(!prompt().isShown());
            QVERIFY(chosen.isEmpty());
            return;
        }
        // Worked out before the tap, because closing moves the sheet away. The second click lands
        // on the same spot, as in a double tap, and must not add a second entry to chosen.
        const QPoint where = offer(taken)->mapToScene({offer(taken)->width() / 2, offer(taken)->height() / 2}).toPoint();
        QVERIFY(f.tap(f.prompt(), taken));
        QTest::mouseClick(f.root().window(), Qt::LeftButton, {}, where);
        QCOMPARE(chosen, QStringList{taken == QLatin1String("BtnMp4") ? QStringLiteral("mp4") : QStringLiteral("3gp")});
        QVERIFY(!prompt().isShown());
        // A closed sheet is parked above the upper edge of the display.
        QCOMPARE(f.prompt()->y(), -300.0);
        // Ends the busy indicator the callback started. If the overlay were still up after this,
        // the prompt would not have given up its own hold on it.
        f.overlays().DoneBusy();
        QVERIFY(!f.overlays().isOverlayShown());
    }

    // The service's sentence about a free offer reads "for free"; priced
    // offers and amounts that only begin like a free one keep their words.
    void freeSentence_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        // The last full stop belongs to the sentence, not to the amount, so it survives the
        // replacement.
        QTest::newRow("free") << "You are about to rent <b>X</b> for N0.00." << "N0.00"
                              << "You are about to rent <b>X</b> for free.";
        QTest::newRow("free, short form") << "Rent X for N0.0?" << "N0.0" << "Rent X for free?";
        // N0.0 is found at the start of N0.05, but a further digit follows, so it is not the whole
        // amount and must not turn into "free5".
        QTest::newRow("short form inside a longer amount") << "Rent X for N0.05." << "N0.0" << "Rent X for N0.05.";
        QTest::newRow("priced") << "Rent X for N300.00." << "N300.00" << "Rent X for N300.00.";
        QTest::newRow("priced, thousands grouped") << "Rent X for N1600.00." << "N1600.00" << "Rent X for N1,600.00.";
        // Only the whole part is grouped. The fraction stays as the service wrote it: .5 is not
        // padded to .50.
        QTest::newRow("priced, millions grouped") << "Buy X for N1234567.5?" << "N1234567.5" << "Buy X for N1,234,567.5?";
    }
    void freeSentence()
    {
        QFETCH(QString, message);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        QCOMPARE(Prices::sentence(message, amount), shown);
    }

    // Where the operator's 3GP offer asks another price than the wallet's,
    // the sentence names no price; otherwise it keeps the service's words.
    void sentenceAboveTheOffers_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("shown");
        const QString rent = QStringLiteral("You are about to rent <b>X</b> for N300.00. Up to 3 viewings.");
        QTest::newRow("no operator offer") << rent << "<amount>N300.00</amount>" + files("1 MB", "1 MB") + "<telco>0</telco>"
                                           << rent;
        // The wallet asks N300.00 and the operator N250.00, so " for N300.00" is cut out as a
        // whole, and the full stop and the next sentence stay.
        QTest::newRow("operator asks less") << rent << "<amount>N300.00</amount>" + files("1 MB", "1 MB") + telco("N250.00")
                                            << "You are about to rent <b>X</b>. Up to 3 viewings.";
        QTest::newRow("operator asks the same") << rent << "<amount>N300.00</amount>" + files("1 MB", "1 MB") + telco("N300.00")
                                                << rent;
        // The operator's price differs here too, but without a 3GP file nobody can be asked for
        // it, so N300.00 is the one price and stays.
        QTest::newRow("operator offer without a 3GP file")
            << rent << "<amount>N300.00</amount>" + files("1 MB", "0") + telco("N250.00") << rent;
        QTest::newRow("renewal") << "Renew <b>X</b> for N300.00?"
                                 << "<amount>N300.00</amount>" + files("1 MB", "1 MB") + telco("N250.00") << "Renew <b>X</b>?";
        // Both amounts are zero, so they do not differ: the price is kept and then worded as "for
        // free".
        QTest::newRow("free, operator free too") << "Rent X for N0.00."
                                                 << "<amount>N0.00</amount>" + files("1 MB", "1 MB") + telco("N0.00")
                                                 << "Rent X for free.";
        QTest::newRow("longer amount kept") << "Rent X for N300.000."
                                            << "<amount>N300.00</amount>" + files("1 MB", "1 MB") + telco("N250.00")
                                            << "Rent X for N300.000.";
    }
    // Only the amounts, files and operator offer of the built answer matter here; the sentence
    // under test is passed in separately.
    void sentenceAboveTheOffers()
    {
        QFETCH(QString, message);
        QFETCH(QString, inner);
        QFETCH(QString, shown);
        QCOMPARE(PurchasePrompt::shownMessage(message, answer(inner)), shown);
    }

    void cancelOnlyCloses()
    {
        int calls = 0;
        const ServiceAnswer offerAnswer = answer("<amount>N300.00</amount>" + files("1 MB", "1 MB"));
        // The word is left out, which gives the default caption checked next.
        prompt().ShowPromptNew(QStringLiteral("t"), QStringLiteral("m"), offerAnswer, QStringLiteral("kelvat"),
                               [&](const QString &) { ++calls; });
        QCOMPARE(prompt().btnCaption, QStringLiteral("DOWNLOAD"));
        QVERIFY(f.tap(f.prompt(), QStringLiteral("cancel")));
        QVERIFY(!prompt().isShown());
        QVERIFY(!f.overlays().isOverlayShown());
        QCOMPARE(calls, 0);
        // Shown again, it answers the new showing's callback only.
        prompt().ShowPromptNew(QStringLiteral("t"), QStringLiteral("m"), offerAnswer, QStringLiteral("kelvat"),
                               [&](const QString &) { calls += 10; });
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        // The step of 10 tells the callbacks apart: 11 would mean that the cancelled showing's
        // callback ran as well, 20 that the new one ran twice.
        QCOMPARE(calls, 10);
    }

    void backKeyCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("back") << int(Qt::Key_Back);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    // The first key press must be used up by closing the prompt; only the second may reach the
    // exit question.
    void backKeyCloses()
    {
        QFETCH(int, key);
        int calls = 0;
        const ServiceAnswer offerAnswer = answer("<amount>N300.00</amount>" + files("1 MB", "1 MB"));
        prompt().ShowPromptNew(QStringLiteral("t"), QStringLiteral("m"), offerAnswer, QStringLiteral("zarnel"),
                               [&](const QString &) { ++calls; }, QStringLiteral("BUY"));
        QTest::keyClick(f.root().window(), Qt::Key(key));
        QVERIFY(!prompt().isShown());
        QVERIFY(!f.overlays().isOverlayShown());
        QCOMPARE(calls, 0);
        // The next back key asks to exit again, as on a screen without a box.
        QTest::keyClick(f.root().window(), Qt::Key(key));
        QVERIFY(f.shown(Box::PromptBox));
        // cleanup() closes the purchase prompt only, so the exit question has to be dismissed
        // here.
        QVERIFY(f.tap(f.root().element(Box::PromptBox), QStringLiteral("cancel")));
    }

    void logoWidthKeepsTheAspect_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expected");
        QTest::newRow("120 by 40") << 120 << 40 << 120;
        // The width is scaled to a height of 40: 100 * 40 / 30 = 133.3, cut to 133.
        QTest::newRow("fraction dropped") << 100 << 30 << 133;
        QTest::newRow("tall") << 20 << 80 << 10;
        // A height of zero gives a width of zero rather than a division by it.
        QTest::newRow("no height") << 20 << 0 << 0;
    }
    void logoWidthKeepsTheAspect()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, expected);
        QCOMPARE(PurchasePrompt::calculate_width(width, height, 40), expected);
    }

    // The prompt of a real rent with an operator offer, as the user sees it.
    void rendersARealOperatorOffer()
    {
        f.root().screenState().setModule(QStringLiteral("movies"));
        QVERIFY(f.openProduct(4, QStringLiteral("movies")));
        // Set up before the tap, so that a logo placed early is still counted.
        QSignalSpy logo(&prompt(), &PurchasePrompt::logoPlaced);
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(prompt().isShown(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(logo.count() > 0, 15000);
        // The sheet has come to rest on the display, and a frame shows it.
        QTRY_VERIFY_WITH_TIMEOUT(QRectF(0, 0, 768, 1024).contains(
                                     f.prompt()->mapRectToScene(QRectF(0, 0, f.prompt()->width(), f.prompt()->height()))),
                                 10000);
        QVERIFY(nextFrame(f.root().window()));
        QImage frame = f.root().window()->grabWindow();
        // The picture is kept only when this variable names a directory; the checks below do not
        // depend on it.
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/purchase-prompt.png"));
        // Drops the alpha channel, so the comparisons below are between opaque colours.
        frame = frame.convertToFormat(QImage::Format_RGB32);
        // The grabbed frame is in device pixels, the items in layout units. On a display with a
        // ratio of 2 the frame is 1536 wide, the scale is 2, and a scene point (8, 68) is read at
        // pixel (16, 136).
        const qreal scale = frame.width() / 768.0;
        const auto at = [&](QQuickItem *item, QPointF point) {
            const QPointF p = item->mapToScene(point) * scale;
            return QColor(frame.pixel(p.toPoint()));
        };
        // The whole sheet lies on the display.
        const QRectF sheet = f.prompt()->mapRectToScene(QRectF(0, 0, f.prompt()->width(), f.prompt()->height()));
        QVERIFY(QRectF(0, 0, 768, 1024).contains(sheet));
        // The operator's colour fills the 3GP offer, the MP4 offer keeps the plain one.
        QCOMPARE(at(offer("Btn3gp"), {8, 68}), QColor(0xE4, 0x00, 0x2B));
        QVERIFY(at(offer("BtnMp4"), {8, 68}) != QColor(0xE4, 0x00, 0x2B));
        QCOMPARE(text("BtnMp4", "downloadCaption"), QStringLiteral("RENT MP4"));
        QVERIFY(text("BtnMp4", "prize").startsWith(u'N'));
        QVERIFY(text("Btn3gp", "file_size").startsWith(QLatin1String("Size: ")));
        // The two offers ask different prices; the sentence above them names neither.
        QVERIFY(text("BtnMp4", "prize") != text("Btn3gp", "prize"));
        const QString message = Elements::text(f.prompt(), QStringLiteral("message"));
        QVERIFY2(message.contains(QLatin1String("rent")) && !message.contains(text("BtnMp4", "prize"))
                     && !message.contains(text("Btn3gp", "prize")),
                 qPrintable(message));
        // The price is drawn: its box holds more than the background.
        QQuickItem *price = Elements::find(offer("BtnMp4"), QStringLiteral("prize"));
        QVERIFY(price->width() > 40 && price->height() > 20);
        // Samples every second unit along the middle of the price. An empty box would give a
        // single colour; drawn glyphs add their own colour and the blended shades at their edges.
        QSet<QRgb> priceColours;
        for (int x = 0; x < int(price->width()); x += 2)
            priceColours.insert(at(price, {qreal(x), price->height() / 2}).rgb());
        QVERIFY(priceColours.size() > 2);
        // The operator logo shows in the header and on the 3GP offer.
        QQuickItem *container = Elements::find(Elements::find(f.prompt(), QStringLiteral("networkLogo")), QStringLiteral("container"));
        QCOMPARE(container->state(), QStringLiteral("state 1"));
        QCOMPARE(Elements::find(offer("Btn3gp"), QStringLiteral("operator_logo"))->state(), QStringLiteral("state 1"));
        QCOMPARE(Elements::find(offer("BtnMp4"), QStringLiteral("operator_logo"))->state(), QStringLiteral("state 2"));

        QVERIFY(f.tap(f.prompt(), QStringLiteral("cancel")));
        QVERIFY(!prompt().isShown());
        // A cancelled rent leaves no download row. The earlier cases cannot have left one either,
        // since their callbacks only record the choice.
        QCOMPARE(f.downloads().database().listMovies().size(), 0);
    }
};

QTEST_MAIN(PromptTest)
#include "tst_prompt.moc"
