/*
 * Runs small documents through ParseXml and compares the exact sequence of callbacks it makes.
 * Parse passes a Transcript as the context; the callbacks from OnStart to OnText cast that pointer
 * back and append one string per event. Two tables, one of ordinary and one of cut or malformed
 * documents, are checked this way. The other tests pin down refusals, the depth limit, the
 * encoding mode, decoded texts and the per-level user words, some of them with callbacks of their
 * own or with none.
 */
#include "core/xml/XmlParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kt::core {
namespace {

// Without an encoding the parser works byte by byte; kUtf8Decl switches it to UTF-8 mode. Both
// strings must stay above the document tables, which are built from them during static
// initialization in the order of definition.
const std::string kDecl = "<?xml version='1.0'?>";
const std::string kUtf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// What the callbacks saw, in call order. The flags are kept apart so that the tables can list
// events without them.
struct Transcript {
    std::vector<std::string> events;
    std::vector<bool> utf8Flags; // one per attribute and text event
};

// A piece is a pointer and a length and need not end in a zero byte, so the length alone decides
// how much is copied.
std::string Str(const XmlPiece& piece) {
    return std::string(piece.data, piece.length); // touches every byte of the piece
}

// The cast is unchecked: these callbacks work only when the context given to ParseXml is a
// Transcript. Tests that pass another type bring their own callbacks.
Transcript& Of(void* context) {
    return *static_cast<Transcript*>(context);
}

// The entry at depth is the element being reported; the entries below it are the elements that
// enclose it.
void OnStart(void* c, XmlStackEntry* stack, int depth) {
    Of(c).events.push_back("start " + Str(stack[depth].name));
}
void OnAttribute(void* c, XmlStackEntry*, int, XmlPiece name, XmlPiece value, bool utf8) {
    Of(c).events.push_back("attr " + Str(name) + "=" + Str(value));
    Of(c).utf8Flags.push_back(utf8);
}
void OnTagEnd(void* c, XmlStackEntry* stack, int depth) {
    Of(c).events.push_back("tagend " + Str(stack[depth].name));
}
// The name comes from the stack entry and not from the end tag, so an element a closed by an end
// tag named b still reports "end a".
void OnEnd(void* c, XmlStackEntry* stack, int depth) {
    Of(c).events.push_back("end " + Str(stack[depth].name));
}
// Called just before the element's end, and only if no child element or comment came after the
// text. An empty element written with two tags still gives a text of length 0.
void OnText(void* c, XmlStackEntry* stack, int depth, bool utf8) {
    Of(c).events.push_back("text " + Str(stack[depth].name) + "=" + Str(stack[depth].text));
    Of(c).utf8Flags.push_back(utf8);
}

struct Parsed {
    bool result;
    Transcript transcript;
};

// Parses from a heap buffer of exactly the document's size, so that any read past
// its end shows under the address sanitizer.
Parsed Parse(const std::string& doc) {
    // An empty document still gets one byte to point at, while the length passed below stays 0.
    std::unique_ptr<char[]> buffer(new char[doc.size() ? doc.size() : 1]);
    // Copies no terminating zero, so a parser that relied on one would run off the buffer.
    doc.copy(buffer.get(), doc.size());
    Parsed parsed;
    // The buffer is freed on return. The result stays valid because the callbacks copied each
    // piece into strings.
    parsed.result = ParseXml(buffer.get(), static_cast<uint32_t>(doc.size()), &parsed.transcript,
                             OnStart, OnAttribute, OnTagEnd, OnEnd, OnText);
    return parsed;
}

// One document with the return value and the complete list of events expected for it. An empty
// list means that no callback may be made at all.
struct DocumentCase {
    const char* what;
    std::string doc;
    bool result;
    std::vector<std::string> events;
};

// A result of true does not mean well-formed: the parser may stop early and still accept. The
// element a-b, for example, gives its start event as "a" and nothing after it, yet the result is
// true. Several rows come in pairs with the same bytes under both declarations, to show that the
// mode alone changes the outcome.
const std::vector<DocumentCase> kDocuments = {
    {"utf-8 declaration, empty element", kUtf8Decl + "<a b='1'/>", true,
     {"start a", "attr b=1", "tagend a", "end a"}},
    {"first tag lacks xml", "<a b='1'/>", false, {}},
    {"no tag at all", "just text", false, {}},
    {"empty input", "", false, {}},
    {"declaration only", kDecl, true, {}},
    {"leaf text", kDecl + "<a>x</a>", true, {"start a", "tagend a", "text a=x", "end a"}},
    {"child element clears text", kDecl + "<a>x<b/>y</a>", true,
     {"start a", "tagend a", "start b", "tagend b", "end b", "end a"}},
    {"comment clears text", kDecl + "<a>x<!-- c --></a>", true, {"start a", "tagend a", "end a"}},
    {"comment hides tags", kDecl + "<!-- <b/> --><a/>", true, {"start a", "tagend a", "end a"}},
    {"nested texts", kDecl + "<r><a>1</a><b>2</b></r>", true,
     {"start r", "tagend r", "start a", "tagend a", "text a=1", "end a", "start b", "tagend b",
      "text b=2", "end b", "end r"}},
    {"empty text", kDecl + "<a></a>", true, {"start a", "tagend a", "text a=", "end a"}},
    {"text reference", kDecl + "<a>A&amp;B</a>", true,
     {"start a", "tagend a", "text a=A&B", "end a"}},
    {"all named references", kDecl + "<a v='&lt;&gt;&amp;&quot;&apos;'/>", true,
     {"start a", "attr v=<>&\"'", "tagend a", "end a"}},
    {"numeric references in a value", kDecl + "<a t='&#x41;&#66;'/>", true,
     {"start a", "attr t=AB", "tagend a", "end a"}},
    {"one-digit numeric references", kDecl + "<a t='&#x9;&#9;'/>", true,
     {"start a", "attr t=\t\t", "tagend a", "end a"}},
    {"two-digit hex reference gives one byte", kDecl + "<a t='&#xFF;'/>", true,
     {"start a", "attr t=\xFF", "tagend a", "end a"}},
    {"other references stay as they are", kDecl + "<a t='&#123;&#xe9;&nbsp;&#;&#xG1;'/>", true,
     {"start a", "attr t=&#123;&#xe9;&nbsp;&#;&#xG1;", "tagend a", "end a"}},
    {"single quote holds double quotes", kDecl + "<a t='say \"hi\"' u=\"it's\"/>", true,
     {"start a", "attr t=say \"hi\"", "attr u=it's", "tagend a", "end a"}},
    {"blanks and = before the quote", kDecl + "<a b = '1' c='2'>", true,
     {"start a", "attr b=1", "attr c=2", "tagend a"}},
    {"</> reports nothing", kDecl + "<a>x</>", true, {"start a", "tagend a"}},
    {"</> still closes the level", kDecl + "<r><a>x</><b/></r>", true,
     {"start r", "tagend r", "start a", "tagend a", "start b", "tagend b", "end b", "end r"}},
    {"name ends at a non-name byte", kDecl + "<a-b/>", true, {"start a"}},
    {"blanks before the name", kDecl + "<  a/>", true, {"start a", "tagend a", "end a"}},
    {"/ not followed by > ends the parse", kDecl + "<a b='1' / ><c/>", true,
     {"start a", "attr b=1", "tagend a"}},
    {"end tags are not matched", kDecl + "<a>x</b>", true,
     {"start a", "tagend a", "text a=x", "end a"}},
    {"text outside elements is skipped", kDecl + "junk<a/>junk", true,
     {"start a", "tagend a", "end a"}},
    {"declaration is never an element", kUtf8Decl + "<xml/>", true,
     {"start xml", "tagend xml", "end xml"}},
    // UTF-8 mode steps over whole sequences, so a broken lead byte swallows the quote.
    {"utf-8 mode: lead byte swallows a quote", kUtf8Decl + "<a t='\xC3'/><b u='2'/>", true,
     {"start a", "attr t=\xC3'/><b u="}},
    {"byte mode: same bytes", kDecl + "<a t='\xC3'/><b u='2'/>", true,
     {"start a", "attr t=\xC3", "tagend a", "end a", "start b", "attr u=2", "tagend b", "end b"}},
    {"utf-8 mode: & inside a sequence is no reference", kUtf8Decl + "<a>\xE0&lt;</a>", true,
     {"start a", "tagend a", "text a=\xE0&lt;", "end a"}},
    {"byte mode: the same & is decoded", kDecl + "<a>\xE0&lt;</a>", true,
     {"start a", "tagend a", "text a=\xE0<", "end a"}},
    {"utf-8 value", kUtf8Decl + "<a t='\xC3\xA9t\xC3\xA9'>\xE2\x82\xAC</a>", true,
     {"start a", "attr t=\xC3\xA9t\xC3\xA9", "tagend a", "text a=\xE2\x82\xAC", "end a"}},
};

// Whole lists are compared, so a missing, extra or misplaced event fails the case just as a wrong
// value does.
TEST(XmlParser, DocumentsGiveTheirTranscripts) {
    for (const DocumentCase& c : kDocuments) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = Parse(c.doc);
        EXPECT_EQ(parsed.result, c.result);
        EXPECT_EQ(parsed.transcript.events, c.events);
    }
}

// Cut-short or malformed input: the parser stays inside the buffer (checked by the
// sanitizer through Parse's exact-size buffer) and gives these results.
const std::vector<DocumentCase> kBadDocuments = {
    {"end tag with no open element", kDecl + "</a>", false, {}},
    {"</> with no open element", kDecl + "</>", false, {}},
    {"extra end tag", kDecl + "<a/></a>", false, {"start a", "tagend a", "end a"}},
    {"cut inside a value", kDecl + "<a b='1", true, {"start a"}},
    {"cut after an attribute name", kDecl + "<a b", true, {"start a"}},
    {"cut inside a name", kDecl + "<a", true, {}},
    {"cut after <", kDecl + "<a>x<", true, {"start a", "tagend a"}},
    {"cut inside a comment", kDecl + "<a><!-- x -", true, {"start a", "tagend a"}},
    {"cut after </", kDecl + "<a>x</", true, {"start a", "tagend a"}},
    {"cut inside an end tag", kDecl + "<a>x</a", true,
     {"start a", "tagend a", "text a=x", "end a"}},
    {"cut after a start tag's /", kDecl + "<a/", true, {"start a", "tagend a"}},
    {"cut right after the last quote", kDecl + "<a b='1'", true, {"start a", "attr b=1"}},
    {"cut between attributes", kDecl + "<a b='1' \"=", true, {"start a", "attr b=1"}},
    {"lead byte swallows the last quote", kUtf8Decl + "<a t='\xC3'x", true, {"start a"}},
    {"lead byte swallows the last quote at the end", kUtf8Decl + "<a t='\xC3'", true,
     {"start a"}},
    {"cut in a utf-8 sequence in a value", kUtf8Decl + "<a t='\xF0\x9F", true, {"start a"}},
    {"lead byte at the very end", kUtf8Decl + "<a t='x\xF0", true, {"start a"}},
    {"lead byte ends a text", kUtf8Decl + "<a>x\xF0</a>", true,
     {"start a", "tagend a", "text a=x\xF0", "end a"}},
    {"lead byte ends a decoded text", kUtf8Decl + "<a>&amp;\xF4</a>", true,
     {"start a", "tagend a", "text a=&\xF4", "end a"}},
    {"lead byte ends a value", kUtf8Decl + "<a t='&amp;\xE2'/>x'/>", true,
     {"start a", "attr t=&\xE2'/>x", "tagend a", "end a"}},
    {"numeric reference cut by the value's end",
     kDecl + "<a t='x&#' u='&#x4' v='&#12' w='&#x41'/>", true,
     {"start a", "attr t=x&#", "attr u=&#x4", "attr v=&#12", "attr w=&#x41", "tagend a",
      "end a"}},
    {"references cut by the text's end", kDecl + "<a>&am</a><b>&#x</b>", true,
     {"start a", "tagend a", "text a=&am", "end a", "start b", "tagend b", "text b=&#x",
      "end b"}},
    {"lone & in a text", kDecl + "<a>Tom & J</a>", true,
     {"start a", "tagend a", "text a=Tom & J", "end a"}},
};

// A "<" inside a start tag outside its values is a tag that never ended: the document is
// refused, and the refusal says where. Values may hold ">", comments and texts "<" as
// escaped; those still parse.
TEST(XmlParser, AStrayOpenInsideAStartTagIsRefusedWithWhere) {
    const struct {
        const char* what;
        std::string doc;
        bool result;
        const char* element; // the tag named by the refusal, or null
        // Counted by hand from the document's first byte. In the first case the "<" that opens
        // video is at kDecl.size(), the name and a blank fill 1 to 6, "en" is at 7 and 8, and the
        // stray "<" follows at 9.
        size_t at;           // where the refusal points, from the start of doc
    } cases[] = {
        {"inside an attribute name", kDecl + "<video en<<<<_skip='true'/>", false, "video", kDecl.size() + 9},
        {"inside another name", kDecl + "<r>\n<image co<<lor='1'/></r>", false, "image", kDecl.size() + 13},
        {"between attributes", kDecl + "<a b='1' <c/>", false, "a", kDecl.size() + 9},
        {"before a value's quote", kDecl + "<a b=<'1'/>", false, "a", kDecl.size() + 5},
        {"a tag left unclosed", kDecl + "<a\n<b/>", false, "a", kDecl.size() + 3},
        {"before the name", kDecl + "<<a/>", false, nullptr, kDecl.size() + 1},
        {"> and < in values", kDecl + "<a v='x>y' w=\"<\"/>", true, nullptr, 0},
        {"< in comments and texts", kDecl + "<!-- a < b --><a>1 &lt; 2</a>", true, nullptr, 0},
        {"blanks and = between", kDecl + "<a\n  b = '1'\n/>", true, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that a position left by one document cannot pass for the
        // result of the next.
        XmlRefusal refusal;
        EXPECT_EQ(ParseXml(c.doc.data(), uint32_t(c.doc.size()), nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, &refusal),
                  c.result);
        if (c.result) {
            // An accepted document must leave the refusal untouched; there is no position to
            // compare then.
            EXPECT_EQ(refusal.At, nullptr);
            continue;
        }
        ASSERT_NE(refusal.At, nullptr);
        EXPECT_EQ(size_t(refusal.At - c.doc.data()), c.at);
        // Guards the table itself: an offset counted wrongly would not land on a "<".
        EXPECT_EQ(c.doc[c.at], '<');
        // A stray "<" before the name leaves no element to report, so the null piece is turned
        // into a text that can be compared.
        EXPECT_EQ(refusal.Element.data ? Str(refusal.Element) : std::string("(none)"),
                  c.element ? c.element : "(none)");
    }
}

// Among these rows, only end tags with no open element make the result false. Documents that
// merely stop short return true with the events completed so far, so a caller cannot tell a cut
// from a proper end by the result alone.
TEST(XmlParser, BadInputStaysInsideTheBuffer) {
    for (const DocumentCase& c : kBadDocuments) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = Parse(c.doc);
        EXPECT_EQ(parsed.result, c.result);
        EXPECT_EQ(parsed.transcript.events, c.events);
    }
}

// Builds elements nested to the given depth around one letter; two levels give two start tags, "t"
// and two end tags.
std::string Nested(int levels) {
    std::string doc = kDecl;
    for (int i = 0; i < levels; ++i)
        doc += "<e>";
    doc += "t";
    for (int i = 0; i < levels; ++i)
        doc += "</e>";
    return doc;
}

TEST(XmlParser, SixtyFourLevelsParseAndDeeperFails) {
    const Parsed full = Parse(Nested(kXmlStackSize));
    EXPECT_TRUE(full.result);
    // Each level gives a start, a tag end and an end, and only the innermost has a text, because a
    // child clears the text of its parent. For 64 levels that makes 3 * 64 + 1 = 193 events.
    ASSERT_EQ(full.transcript.events.size(), 3u * kXmlStackSize + 1);
    // All start tags come first with two events each, so the single text follows at index 128.
    EXPECT_EQ(full.transcript.events[2 * kXmlStackSize], "text e=t");

    const Parsed deeper = Parse(Nested(kXmlStackSize + 1));
    EXPECT_FALSE(deeper.result);
    // The first 64 levels have reported their two events each when the 65th is refused; it must
    // not reach a callback, since it has no stack entry.
    EXPECT_EQ(deeper.transcript.events.size(), 2u * kXmlStackSize);
}

TEST(XmlParser, OnlyTheFirst255BytesOfTheDeclarationCount) {
    // Longer than the 255 bytes that count, so whatever follows the blanks is out of reach.
    const std::string padding(300, ' ');
    const Parsed lateEncoding = Parse("<?xml" + padding + "encoding='UTF-8'?><a t='1'/>");
    EXPECT_TRUE(lateEncoding.result);
    // The late encoding is ignored and the document is read in byte mode. The single flag belongs
    // to the attribute t.
    EXPECT_EQ(lateEncoding.transcript.utf8Flags, std::vector<bool>{false});

    // Here the xml itself comes too late, so the first tag is not taken for a declaration and the
    // document is refused.
    const Parsed lateXml = Parse("<a" + padding + "xml='1'/>");
    EXPECT_FALSE(lateXml.result);
    EXPECT_TRUE(lateXml.transcript.events.empty());
}

TEST(XmlParser, Utf8ModeFollowsTheDeclaration) {
    struct Case {
        const char* declaration;
        bool utf8;
    };
    // The encoding name is recognized in all capitals or all small letters, but not in mixed case.
    // Any other outcome is byte mode.
    const Case cases[] = {
        {"<?xml version='1.0' encoding='UTF-8'?>", true},
        {"<?xml version='1.0' encoding='utf-8'?>", true},
        {"<?xml version='1.0' encoding='Utf-8'?>", false},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>", false},
        {"<?xml version='1.0'?>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        const Parsed parsed = Parse(std::string(c.declaration) + "<a b='1'>x</a>");
        // One flag is for the attribute and one for the text. The parentheses are needed because
        // the macro would otherwise split its arguments at the comma inside the braces.
        EXPECT_EQ(parsed.transcript.utf8Flags, (std::vector<bool>{c.utf8, c.utf8}));
    }
}

TEST(XmlParser, NullCallbacksAreSkipped) {
    // Contains each kind of event, with references in both the value and the texts, so decoding
    // also runs with nobody to receive the result.
    const std::string doc = kDecl + "<a b='&amp;'>x&lt;<c/><d>y&gt;</d></a>";
    EXPECT_TRUE(ParseXml(doc.data(), static_cast<uint32_t>(doc.size()), nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr));
}

// A decoded text is zero-terminated for the text callback; the element-end callback
// sees the raw text again.
struct TextSeen {
    std::string decoded;
    bool terminated = false;
    // Filled by the element-end callback, which runs after the text callback.
    std::string rawAtEnd;
};

TEST(XmlParser, DecodedTextIsTerminatedAndRawTextIsPutBack) {
    TextSeen seen;
    const std::string doc = kDecl + "<a>A&amp;B</a>";
    const bool ok = ParseXml(
        doc.data(), static_cast<uint32_t>(doc.size()), &seen, nullptr, nullptr, nullptr,
        [](void* c, XmlStackEntry* stack, int depth) {
            // Only the text callback gets the decoded form. Here the same stack entry must show
            // the document's own bytes again, with the reference still in it.
            static_cast<TextSeen*>(c)->rawAtEnd = Str(stack[depth].text);
        },
        [](void* c, XmlStackEntry* stack, int depth, bool) {
            const XmlPiece& text = stack[depth].text;
            static_cast<TextSeen*>(c)->decoded = Str(text);
            // Reads one byte past the piece, which is allowed only because this text was decoded:
            // "A&B" has length 3 and its zero stands at index 3. A text without references carries
            // no such promise here.
            static_cast<TextSeen*>(c)->terminated = text.data[text.length] == '\0';
        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen.decoded, "A&B");
    EXPECT_TRUE(seen.terminated);
    EXPECT_EQ(seen.rawAtEnd, "A&amp;B");
}

// Callbacks keep pointers in the user words of each level and read enclosing levels.
TEST(XmlParser, UserWordsBelongToTheCallbacks) {
    struct Groups {
        // Held by pointer so that the strings stay where they are when the vector grows. The stack
        // entries keep their addresses, which would dangle if the strings themselves were moved.
        std::vector<std::unique_ptr<std::string>> made;
        std::vector<std::string> paths;
    } groups;
    const std::string doc = kDecl + "<a><b><c/></b><d/></a>";
    const bool ok = ParseXml(
        doc.data(), static_cast<uint32_t>(doc.size()), &groups,
        [](void* c, XmlStackEntry* stack, int depth) {
            auto& g = *static_cast<Groups*>(c);
            // The enclosing element stored its path when it started and is still open, so its user
            // word is valid here. At depth 0 there is no entry to read.
            std::string path = depth > 0 ? *reinterpret_cast<std::string*>(stack[depth - 1].user[0])
                                         : std::string();
            g.made.push_back(std::make_unique<std::string>(path + "/" + Str(stack[depth].name)));
            // Must be set at each start, because a level is used again: d takes the entry that b
            // had before it.
            stack[depth].user[0] = reinterpret_cast<uintptr_t>(g.made.back().get());
        },
        nullptr, nullptr,
        [](void* c, XmlStackEntry* stack, int depth) {
            // Elements end from the inside out, so the paths arrive with children ahead of their
            // parents.
            static_cast<Groups*>(c)->paths.push_back(
                *reinterpret_cast<std::string*>(stack[depth].user[0]));
        },
        nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(groups.paths, (std::vector<std::string>{"/a/b/c", "/a/b", "/a/d", "/a"}));
}

// The scratch buffer grows for a longer value after serving a short one, and keeps
// room for the terminator of a text that decodes to its own length.
TEST(XmlParser, ScratchGrowsForLongValues) {
    // The first value decodes to a single byte and the second to 1001, so the buffer has to grow
    // in between. The text has a lone "&" that stays as it is: its 1004 bytes decode to 1004, and
    // the terminator needs one more.
    const std::string longValue(1000, 'v');
    const Parsed parsed =
        Parse(kDecl + "<a s='&lt;' l='" + longValue + "&gt;'>" + longValue + " & x</a>");
    EXPECT_EQ(parsed.transcript.events,
              (std::vector<std::string>{"start a", "attr s=<", "attr l=" + longValue + ">",
                                        "tagend a", "text a=" + longValue + " & x", "end a"}));
}

} // namespace
} // namespace kt::core
