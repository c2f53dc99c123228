/*
 * Checks the key scan and the parser for JSON that comes from outside the program. A table of
 * texts goes straight to checkJsonKeys, each row with the verdict it must get. The next test sends
 * texts through parseOutsideJson and looks at the document and the problem text that come back.
 * The last one sets a cap on keys and values and tries it from both sides, then on a very large
 * object.
 */
#include "zvrender/foundation/outsidejson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

JsonKeyCheck check(const QByteArray &text)
{
    // The length is passed along with the pointer, so a raw NUL inside the text is scanned like
    // other bytes instead of ending it.
    return checkJsonKeys(text.constData(), std::size_t(text.size()));
}

QByteArray nested(int depth)
{
    // A depth of 3 gives [[[]]]. There are no keys in it, so only the depth can decide the
    // verdict.
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

TEST(OutsideJson, RepeatedKeysAreFoundWhereverTheyAreAndOnlyThere)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        JsonKeyCheck expected;
    };
    const QList<Case> cases = {
        {"top level", R"({"a":1,"b":2,"a":3})", JsonKeyCheck::RepeatedKey},
        {"nested object", R"({"a":{"x":1,"x":2}})", JsonKeyCheck::RepeatedKey},
        {"in an array of objects", R"({"l":[{"k":1},{"k":1,"j":2,"k":3}]})", JsonKeyCheck::RepeatedKey},
        {"top-level array", R"([{"k":1,"k":1}])", JsonKeyCheck::RepeatedKey},
        {"escaped and plain", R"({"a":1,"\u0061":2})", JsonKeyCheck::RepeatedKey},
        {"upper-case hex escape", R"({"\u00E9":1,"é":2})", JsonKeyCheck::RepeatedKey},
        {"escaped quote", R"({"a\"b":1,"a\u0022b":2})", JsonKeyCheck::RepeatedKey},
        {"escaped solidus", R"({"a/b":1,"a\/b":2})", JsonKeyCheck::RepeatedKey},
        {"surrogate pair and UTF-8", "{\"\\ud83d\\ude00\":1,\"\xf0\x9f\x98\x80\":2}", JsonKeyCheck::RepeatedKey},
        {"after a nested object", R"({"a":{"a":1},"b":[],"a":2})", JsonKeyCheck::RepeatedKey},
        {"empty key twice", R"({"":1,"":2})", JsonKeyCheck::RepeatedKey},
        {"white space around", "{ \"a\" : 1 ,\n\t\"a\" : 2 }", JsonKeyCheck::RepeatedKey},

        {"keys that differ", R"({"a":1,"b":2,"ab":3,"A":4})", JsonKeyCheck::Unique},
        {"same key in sibling objects", R"([{"k":1},{"k":2}])", JsonKeyCheck::Unique},
        {"same key in parent and child", R"({"k":{"k":{"k":1}}})", JsonKeyCheck::Unique},
        {"value equal to a key", R"({"a":"a","b":"a"})", JsonKeyCheck::Unique},
        {"braces and quotes in strings", R"({"a":"}{\"a\":1,","b":"[{\"b\":2}]","c\"}":3})", JsonKeyCheck::Unique},
        {"keys in an array value are values", R"({"a":["a","a"]})", JsonKeyCheck::Unique},
        {"escaped backslash before a quote", R"({"a\\":1,"a":2})", JsonKeyCheck::Unique},
        {"lone surrogates that differ", R"({"\ud800":1,"\ud801":2})", JsonKeyCheck::Unique},
        {"no object", R"([1,"x",true,null])", JsonKeyCheck::Unique},
        {"empty text", "", JsonKeyCheck::Unique},

        {"malformed escape in a key", R"({"\x":1})", JsonKeyCheck::BadKey},
        {"short unicode escape in a key", R"({"\u00g0":1})", JsonKeyCheck::BadKey},
        {"malformed UTF-8 in a key", "{\"\xff\":1}", JsonKeyCheck::BadKey},
        {"overlong UTF-8 in a key", "{\"\xc1\x81\":1}", JsonKeyCheck::BadKey},
        // Qt reads these two keys as one; found by the command fuzzer.
        {"raw NUL in keys", QByteArray("{\"cli\0Xams\":1,\"cli\0XtId\":2}", 27), JsonKeyCheck::BadKey},
        {"raw control character in a key", "{\"a\x01\":1}", JsonKeyCheck::BadKey},
        {"escaped NUL in keys", R"({"a\u0000b":1,"a\u0000c":2})", JsonKeyCheck::Unique},
        {"raw control character in a value", "{\"a\":\"\x01\"}", JsonKeyCheck::Unique},
        {"deeper than the limit", nested(kMaxJsonDepth + 1), JsonKeyCheck::TooDeep},
        {"at the limit", nested(kMaxJsonDepth), JsonKeyCheck::Unique},
    };
    for (const Case &c : cases) {
        // The rows share one EXPECT_EQ, so the trace is what names the failing row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.text), c.expected);
    }
}

TEST(OutsideJson, TextsWithUniqueKeysReadAsQtReadsThemAndTheRestAreRefused)
{
    QString problem;
    // The value of "s" is itself JSON text that repeats "k". It is a string to the scan, so it
    // must not cause a refusal.
    const QJsonDocument ok =
        parseOutsideJson(R"({"clientId":"c","l":[{"k":1},{"k":2}],"s":"{\"k\":1,\"k\":2}"})", &problem);
    ASSERT_TRUE(ok.isObject()) << problem.toStdString();
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_EQ(ok.object().value("l").toArray().size(), 2);
    EXPECT_EQ(ok.object().value("s").toString(), QStringLiteral(R"({"k":1,"k":2})"));

    // A refusal shows as a null document, with the reason in problem.
    EXPECT_TRUE(parseOutsideJson(R"({"clientId":"c","clientId":"d"})", &problem).isNull());
    EXPECT_EQ(problem, QStringLiteral("an object repeats a key"));
    // No key repeats in this cut-off text, so the refusal has to come from the parsing.
    EXPECT_TRUE(parseOutsideJson(R"({"a":)", &problem).isNull());
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_TRUE(parseOutsideJson(nested(kMaxJsonDepth + 1), &problem).isNull());
    EXPECT_EQ(problem, QStringLiteral("too deeply nested"));
    // Unterminated text is left to Qt's parser, which refuses it.
    EXPECT_TRUE(parseOutsideJson(R"({"a":1,"a)", &problem).isNull());
    EXPECT_FALSE(problem.isEmpty());
}

TEST(OutsideJson, ACapOnKeysAndValuesCountsEveryOneOutsideStrings)
{
    // Counted by the bracket or comma before each: the object, the second key, the array
    // and its second element, whatever the strings hold.
    const QByteArray text = R"({"a":"{,[,]}","b":[1,2]})";
    QString problem;
    // The text counts 4, and a cap of 4 lets it through while 3 does not: the cap is the highest
    // count allowed. Counting the brackets and commas inside the string of "a" would push it over
    // 4.
    EXPECT_TRUE(parseOutsideJson(text, &problem, 4).isObject()) << problem.toStdString();
    EXPECT_TRUE(parseOutsideJson(text, &problem, 3).isNull());
    EXPECT_EQ(problem, QStringLiteral("too many keys and values"));
    EXPECT_TRUE(parseOutsideJson(text, &problem, 0).isObject()) << "0 sets no cap";
    // A flat object of a million keys stops at the cap, before its keys are collected.
    QByteArray flat = "{";
    // A comma goes before every key but the first, so the count is one brace and 999999 commas, a
    // million in all.
    for (int i = 0; i < 1000000; ++i) flat += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
    flat += "}";
    // The keys all differ, so without the cap the verdict would be Unique. The call is made
    // directly because check() passes no cap.
    EXPECT_EQ(checkJsonKeys(flat.constData(), std::size_t(flat.size()), 1000), JsonKeyCheck::TooMany);
}
