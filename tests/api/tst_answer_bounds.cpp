/*
 * Builds answers of chosen shape and size in memory and checks whether ServiceAnswer takes them,
 * then how the taken ones read. The generators at the top produce attributes, nesting and distinct
 * tag names in the amount asked for, and answerWith wraps them in a small successful answer. The
 * rows at a bound take their sizes from AnswerLimits, so they follow a changed limit. The wrapper
 * uses up part of some budgets itself, hence the small offsets in the rows.
 */
#include "api/AnswerLimits.h"
#include "api/ServiceAnswer.h"

#include <QtTest>

// What the answer reader takes and what it refuses: each bound of an answer's
// shape is taken at its value and refused one past it, as a body and as the
// text kept for offline starts; what the reader keeps reads as the answer
// said, whatever comments, instructions, character data and spacing it holds.
namespace {
QByteArray answerWith(const QByteArray &inside)
{
    return "<response><status>SUCCESS</status>" + inside + "</response>";
}

// Each value holds an '=' of its own (a3="v=3"), so a count of '=' signs would come to twice the
// number of attributes. The names are numbered because XML forbids the same attribute twice on one
// element.
QByteArray attributes(int count, int from = 0)
{
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += " a" + QByteArray::number(i) + "=\"v=" + QByteArray::number(i) + "\"";
    return out;
}

// Spreads the total over elements filled to the per-element bound, the last taking the remainder.
// No single element exceeds its own bound, so only the count over the whole answer can cause a
// refusal.
QByteArray elementsWithAttributes(int total)
{
    QByteArray out;
    for (int done = 0; done < total; done += AnswerLimits::maxAttributesPerElement)
        out += "<x" + attributes(qMin(AnswerLimits::maxAttributesPerElement, total - done)) + "/>";
    return out;
}

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
}

// Gives every element a different name (n0, n1, ...), since it is distinct names that are being
// counted here, not elements.
QByteArray tagNames(qsizetype count)
{
    QByteArray out;
    for (qsizetype i = 0; i < count; ++i)
        out += "<n" + QByteArray::number(i) + "/>";
    return out;
}
}

class AnswerBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a body with whether it must be read. Rows at a bound and one past it share
    // the same generator, so the two differ only by the one unit under test.
    void shapesAtAndPastTheBounds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read");

        const int perElement = AnswerLimits::maxAttributesPerElement;
        QTest::newRow("attributes on one element at the bound")
            << answerWith("<x" + attributes(perElement) + "/>") << true;
        QTest::newRow("one past the bound") << answerWith("<x" + attributes(perElement + 1) + "/>") << false;
        QTest::newRow("100,000 on one element") << answerWith("<x" + attributes(100000) + "/>") << false;
        QTest::newRow("past the bound on the root")
            << QByteArray("<response" + attributes(perElement + 1) + "><status>SUCCESS</status></response>") << false;
        QTest::newRow("'=' in quoted values is no attribute")
            << answerWith("<x a=\"" + QByteArray("=").repeated(5000) + "\" b='" + QByteArray("=").repeated(5000) + "'/>")
            << true;
        QTest::newRow("attributes in all at the bound")
            << answerWith(elementsWithAttributes(AnswerLimits::maxAttributesPerAnswer)) << true;
        QTest::newRow("in all one past the bound")
            << answerWith(elementsWithAttributes(AnswerLimits::maxAttributesPerAnswer + 1)) << false;
        // The response element is itself one level, so maxElementDepth - 1 nested elements reach
        // the bound exactly and maxElementDepth of them go one past it.
        QTest::newRow("nesting at the bound") << answerWith(nested(AnswerLimits::maxElementDepth - 1)) << true;
        QTest::newRow("nesting one past") << answerWith(nested(AnswerLimits::maxElementDepth)) << false;
        // The wrapper already uses two names, response and status, which leaves maxTagNames - 2
        // for the generated ones.
        QTest::newRow("tag names at the bound") << answerWith(tagNames(AnswerLimits::maxTagNames - 2)) << true;
        QTest::newRow("tag names one past") << answerWith(tagNames(AnswerLimits::maxTagNames - 1)) << false;
        QTest::newRow("a document type declaration")
            << QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">]><response><status>SUCCESS</status>"
                          "<caption>&a;&a;&a;</caption></response>")
            << false;
        // Each repeat is 17 bytes, so this body is about 6.8 million bytes long. It must stay
        // below maxAnswerBytes, or the row would be refused for its size.
        QTest::newRow("a million comments and instructions")
            << answerWith(QByteArray("<!-- c --><?p x?>").repeated(400000)) << true;
        QTest::newRow("attribute-like text in comments and character data")
            << answerWith("<!-- <x" + attributes(1000) + "> --><t><![CDATA[<x" + attributes(1000) + ">]]></t>") << true;
        // The filler alone equals maxAnswerBytes, so the tags around it push the body over.
        QTest::newRow("a body over the cap")
            << answerWith("<t>" + QByteArray(AnswerLimits::maxAnswerBytes, 'x') + "</t>") << false;
    }
    void shapesAtAndPastTheBounds()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        const std::optional<ServiceAnswer> answer = ServiceAnswer::parse(body);
        QCOMPARE(answer.has_value(), read);
        // A refused answer is an empty optional, so the status may be looked at only when reading
        // was expected and has been confirmed.
        if (read)
            QCOMPARE(answer->status(), QStringLiteral("SUCCESS"));
        // Offline starts read text rather than bytes, and that path must reach the same verdict.
        QCOMPARE(ServiceAnswer::parseText(QString::fromUtf8(body)).has_value(), read);
    }

    void keptTextsReadAsSent()
    {
        const auto answer = ServiceAnswer::parse(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a note -->\n<response>\n  <status>SUCCESS</status>\n"
            "  <caption>Fish &amp; <![CDATA[<Chips>]]> &#233;</caption>\n  <?tool data?>\n"
            "  <user kind=\"x\"><User><name> Ada <!-- no --> Lovelace </name><empty>   </empty></User></user>\n"
            "  <movies><Movie><id>1</id></Movie>\n  <Movie><id>2</id></Movie></movies>\n</response>\n");
        QVERIFY(answer);
        QCOMPARE(answer->status(), QStringLiteral("SUCCESS"));
        QCOMPARE(answer->caption(), QStringLiteral("Fish & <Chips> \u00e9"));
        // Dropping the comment joins the text on either side of it, which leaves two spaces
        // between the names; outer spaces stay too.
        QCOMPARE(answer->text(QStringLiteral("user/User/name")), QStringLiteral(" Ada  Lovelace "));
        // Text made up only of spaces reads as empty.
        QCOMPARE(answer->text(QStringLiteral("user/User/empty")), QString());
        // An element's text joins that of its descendants, here the ids 1 and 2, without the line
        // break between the two Movie elements.
        QCOMPARE(answer->text(QStringLiteral("movies")), QStringLiteral("12"));
        QCOMPARE(answer->childrenNamed(QStringLiteral("movies"), QStringLiteral("Movie")).size(), 2);
        // The spacing between the Movie elements is not a sibling, so one step leads from the
        // first to the second.
        QCOMPARE(answer->node(QStringLiteral("movies")).firstChild().nextSibling().text(QStringLiteral("id")),
                 QStringLiteral("2"));
        QVERIFY(answer->node(QStringLiteral("movies")).firstChild(QStringLiteral("Nope")).isNull());

        // The document kept for offline starts reads back the same.
        const auto kept = ServiceAnswer::parseText(answer->documentText());
        QVERIFY(kept);
        QCOMPARE(kept->caption(), answer->caption());
        QCOMPARE(kept->text(QStringLiteral("user/User/name")), answer->text(QStringLiteral("user/User/name")));
        QCOMPARE(kept->node(QStringLiteral("user")).toXml(),
                 QStringLiteral("<user><User><name> Ada  Lovelace </name><empty></empty></User></user>"));
    }

    void textsAreCutToTheirBound()
    {
        // Too long a text is shortened rather than refused: 30,000 characters come back as
        // maxTextChars, and the answer stays readable.
        const auto answer = ServiceAnswer::parse(answerWith("<caption>" + QByteArray(30000, 'c') + "</caption>"));
        QVERIFY(answer);
        QCOMPARE(answer->caption().size(), AnswerLimits::maxTextChars);
    }
};

// Only parsing is tested, so no GUI application is created.
QTEST_GUILESS_MAIN(AnswerBoundsTest)
#include "tst_answer_bounds.moc"
