/*
 * Parses XML in one forward pass without building a tree, reporting elements, attributes and texts
 * through callbacks as they are met. ParseXml sets up a run that reads the declaration, finds how
 * far unchecked scans may go, then jumps from "<" to "<" and hands each to the end-tag, comment or
 * start-tag step. These steps share the cursor, the stack of open elements and its depth. Reported
 * pieces point into the input, except values and texts with references, which are decoded into one
 * reused buffer. Input that ends inside an element still succeeds, and the caller learns how many
 * were open.
 */
#include "core/xml/XmlParser.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "core/xml/XmlBytes.h"
#include "core/xml/XmlEntityDecoder.h"

namespace kt::core {

namespace {

// Only this much of the first tag is searched for "xml" and the encoding.
constexpr uint32_t kMaxDeclarationLength = 255;
constexpr uint32_t kMinScratchSize = 128;

// Receives entity-decoded values and texts; grows on demand and lives for one parse.
class XmlScratch {
public:
    // Growing discards the old contents instead of copying them, and a later call may hand out the
    // same memory, so a result holds only until the next Reserve. A first request for 40 bytes
    // allocates 128; one for 200 after it allocates exactly 200.
    char* Reserve(uint32_t size) {
        if (capacity_ < size) {
            capacity_ = size < kMinScratchSize ? kMinScratchSize : size;
            buffer_.reset(new char[capacity_]);
        }
        return buffer_.get();
    }

private:
    std::unique_ptr<char[]> buffer_;
    uint32_t capacity_ = 0;
};

// kDone means the input ended inside a tag or comment, or at a "/" that closes nothing; Run still
// counts that as parsed. kFailed makes the whole parse fail.
enum class Step { kGoOn, kDone, kFailed };

// Serves a single parse: Run does not reset the depth or the stop flag, so each text needs a new
// object.
class XmlRun {
public:
    XmlRun(const char* text, uint32_t length, void* context, XmlElementCallback onElementStart,
           XmlAttributeCallback onAttribute, XmlElementCallback onStartTagEnd,
           XmlElementCallback onElementEnd, XmlTextCallback onText)
        : begin_(reinterpret_cast<const uint8_t*>(text)), end_(begin_ + length), context_(context),
          onElementStart_(onElementStart), onAttribute_(onAttribute), onStartTagEnd_(onStartTagEnd),
          onElementEnd_(onElementEnd), onText_(onText) {}

    bool Run();
    // An element whose tag was cut counts as open.
    int OpenElements() const { return depth_ + (stoppedInTag_ ? 1 : 0); }
    const XmlRefusal& Refusal() const { return refusal_; }

private:
    bool ReadDeclaration();
    Step EndTag();
    Step Comment();
    Step StartTag();
    // A "<" inside a start tag: another tag began before this one ended.
    Step RefuseStrayOpen(const uint8_t* at, XmlPiece element);
    // Moves q to the quote that closes a value; false when the input ends first.
    bool ScanValue(const uint8_t*& q, uint8_t quote, bool& hasReference) const;
    bool HasReference(const XmlPiece& piece) const;
    void ReportAttribute(XmlPiece name, XmlPiece value, bool hasReference);
    void ReportText(XmlStackEntry& entry);

    static XmlPiece Piece(const uint8_t* from, const uint8_t* to) {
        return {reinterpret_cast<const char*>(from), static_cast<uint32_t>(to - from)};
    }
    // Scans that must stop at a byte known to lie before the end need no bounds checks:
    // the last ">" bounds the search for the next attribute, the last quote bounds
    // values, and a last byte that is not a name byte bounds every name.
    void FindScanLimits();
    // Stopping earlier (at a "<") keeps within the same bounds.
    const uint8_t* SkipToNameOrTagEnd(const uint8_t* q) const {
        const uint8_t stop = kXmlNameByte | kXmlTagEndByte | kXmlOpenByte;
        return q < afterLastTagEnd_ ? XmlScanUnchecked<true>(q, stop) : XmlSkipUntil(q, end_, stop);
    }
    // `stop` holds kXmlQuoteByte.
    const uint8_t* SkipToQuote(const uint8_t* q, uint8_t stop) const {
        return q < afterLastQuote_ ? XmlScanUnchecked<true>(q, stop) : XmlSkipUntil(q, end_, stop);
    }
    const uint8_t* SkipName(const uint8_t* q) const {
        return endsOutsideName_ ? XmlScanUnchecked<false>(q, kXmlNameByte)
                                : XmlSkipWhile(q, end_, kXmlNameByte);
    }
    // Null when the byte does not occur before the end.
    const uint8_t* Find(const uint8_t* from, uint8_t byte) const {
        return static_cast<const uint8_t*>(std::memchr(from, byte, end_ - from));
    }

    // Must stay declared before end_, whose initializer is computed from it.
    const uint8_t* const begin_;
    const uint8_t* const end_;
    const uint8_t* p_ = nullptr;
    void* const context_;
    const XmlElementCallback onElementStart_;
    const XmlAttributeCallback onAttribute_;
    const XmlElementCallback onStartTagEnd_;
    const XmlElementCallback onElementEnd_;
    const XmlTextCallback onText_;
    const uint8_t* afterLastTagEnd_ = nullptr;
    const uint8_t* afterLastQuote_ = nullptr;
    bool endsOutsideName_ = false;
    XmlStackEntry stack_[kXmlStackSize] = {};
    // Both the number of open elements and the index of the entry a callback is about. StartTag
    // raises it after its callbacks and EndTag lowers it before them, so stack_[depth_] is the
    // current element in both.
    int depth_ = 0;
    // Makes up for an end tag cut short: "<a></a" has already lowered the depth to 0 when the
    // missing ">" is noticed, and this flag brings the count back to 1.
    bool stoppedInTag_ = false;
    bool utf8_ = false;
    XmlScratch scratch_;
    // Filled only by RefuseStrayOpen; other failures, such as too deep nesting, leave it
    // untouched.
    XmlRefusal refusal_;
};

void XmlRun::FindScanLimits() {
    const size_t length = static_cast<size_t>(end_ - begin_);
    auto after = [&](uint8_t byte) {
        const void* found = memrchr(begin_, byte, length);
        // For a byte that never occurs the limit is begin_. No scan position lies before that, so
        // the bounds-checked scan is used.
        return found ? static_cast<const uint8_t*>(found) + 1 : begin_;
    };
    afterLastTagEnd_ = after('>');
    const uint8_t* afterDoubleQuote = after('"');
    const uint8_t* afterSingleQuote = after('\'');
    // The later of the two is enough, because the scans it guards stop at either kind of quote.
    afterLastQuote_ = afterDoubleQuote > afterSingleQuote ? afterDoubleQuote : afterSingleQuote;
    // Needs at least one byte of input. ReadDeclaration has refused empty text by now, so it must
    // run first.
    endsOutsideName_ = !(kXmlByteClasses[end_[-1]] & kXmlNameByte);
}

bool XmlRun::Run() {
    if (!ReadDeclaration())
        return false;
    FindScanLimits();
    for (;;) {
        // Running out of "<" is the normal end, even with elements still open; OpenElements tells
        // the two apart.
        p_ = Find(p_, '<');
        if (!p_)
            return true;
        Step step;
        if (p_ + 1 < end_ && p_[1] == '/') {
            step = EndTag();
        } else {
            // A child element or a comment means the enclosing element has no text.
            if (depth_ > 0)
                stack_[depth_ - 1].text = {};
            // Comments are told apart before StartTag, which would otherwise take the first word
            // of the comment as an element name.
            if (end_ - p_ >= 4 && std::memcmp(p_, "<!--", 4) == 0)
                step = Comment();
            else
                step = StartTag();
        }
        if (step != Step::kGoOn) {
            stoppedInTag_ = step == Step::kDone;
            return step == Step::kDone;
        }
    }
}

bool XmlRun::ReadDeclaration() {
    // Input without a first tag, or whose first tag lacks "xml" in the part searched, is refused
    // before any callback runs.
    if (begin_ == end_)
        return false;
    const uint8_t* close = Find(begin_, '>');
    if (!close)
        return false;
    uint32_t length = static_cast<uint32_t>(close + 1 - begin_);
    if (length > kMaxDeclarationLength)
        length = kMaxDeclarationLength;
    const std::string_view declaration(reinterpret_cast<const char*>(begin_), length);
    if (declaration.find("xml") == std::string_view::npos)
        return false;
    // Just these two spellings turn on UTF-8 mode. With any other encoding, bytes are taken one at
    // a time and sequences are not skipped as a whole.
    utf8_ = declaration.find("utf-8") != std::string_view::npos ||
            declaration.find("UTF-8") != std::string_view::npos;
    // The first tag is consumed here and never reported as an element.
    p_ = close + 1;
    return true;
}

Step XmlRun::EndTag() {
    // An end tag with nothing open fails the parse. The tag's name is not compared with the open
    // element's: "<a></b>" closes a.
    if (depth_ == 0)
        return Step::kFailed;
    --depth_;
    const uint8_t* tag = p_;
    // Only "</" is left, so there is no third byte to look at.
    if (end_ - tag < 3)
        return Step::kDone;
    // "</>" closes the level silently.
    if (tag[2] != '>') {
        XmlStackEntry& entry = stack_[depth_];
        // Text is present only if no child or comment came in between. Its start was noted by
        // StartTag and its length is settled here: 2 for "<a>hi</a>", and 0 for "<a></a>", which
        // is still reported.
        if (entry.text.data) {
            entry.text.length =
                static_cast<uint32_t>(tag - reinterpret_cast<const uint8_t*>(entry.text.data));
            if (onText_)
                ReportText(entry);
        }
        if (onElementEnd_)
            onElementEnd_(context_, stack_, depth_);
    }
    // Starts at the third byte so that "</>" finds its own ">".
    const uint8_t* close = Find(tag + 2, '>');
    if (!close)
        return Step::kDone;
    p_ = close + 1;
    return Step::kGoOn;
}

Step XmlRun::Comment() {
    const std::string_view rest(reinterpret_cast<const char*>(p_ + 4),
                                static_cast<size_t>(end_ - p_ - 4));
    const size_t close = rest.find("-->");
    if (close == std::string_view::npos)
        return Step::kDone;
    // Steps over the opening four bytes, the body and the closing three.
    p_ += 4 + close + 3;
    return Step::kGoOn;
}

Step XmlRun::RefuseStrayOpen(const uint8_t* at, XmlPiece element) {
    refusal_.At = reinterpret_cast<const char*>(at);
    refusal_.Why = "a stray \"<\" inside the start tag";
    refusal_.Element = element;
    return Step::kFailed;
}

Step XmlRun::StartTag() {
    // The limit applies before the tag is read, so at full depth even a self-closing child is
    // refused.
    if (depth_ >= kXmlStackSize)
        return Step::kFailed;
    // Declarations and processing instructions ("<!", "<?") keep their old leniency.
    const bool strict = p_ + 1 < end_ && p_[1] != '!' && p_[1] != '?';
    // Blanks and every other byte before the name are skipped alike; a "<" is damage.
    const uint8_t* name = XmlSkipUntil(p_ + 1, end_, kXmlNameByte | (strict ? kXmlOpenByte : 0));
    if (name == end_)
        return Step::kDone;
    // No name has been read yet, so the refusal carries an empty element.
    if (*name == '<')
        return RefuseStrayOpen(name, {nullptr, 0});
    const uint8_t* q = SkipName(name + 1);
    if (q == end_)
        return Step::kDone;
    XmlStackEntry& entry = stack_[depth_];
    entry.name = Piece(name, q);
    // Reported before the attributes are read, so a tag that is cut short or refused later has
    // already been announced.
    if (onElementStart_)
        onElementStart_(context_, stack_, depth_);

    // Each pass reads one attribute, or leaves the loop with q on the "/" or ">" that ends the
    // tag.
    for (;;) {
        q = SkipToNameOrTagEnd(q);
        if (q == end_)
            return Step::kDone;
        if (*q == '<') {
            if (strict)
                return RefuseStrayOpen(q, entry.name);
            ++q;
            continue;
        }
        if (kXmlByteClasses[*q] & kXmlTagEndByte)
            break;
        const uint8_t* attributeName = q;
        q = SkipName(q + 1);
        const XmlPiece attribute = Piece(attributeName, q);
        // Whatever else lies between the name and the quote ("=", blanks) is ignored.
        q = SkipToQuote(q, kXmlQuoteByte | (strict ? kXmlOpenByte : 0));
        if (q == end_)
            return Step::kDone;
        if (*q == '<')
            return RefuseStrayOpen(q, entry.name);
        // Remembered because only the same kind of quote ends the value; in "it's" the apostrophe
        // is content.
        const uint8_t quote = *q++;
        const uint8_t* value = q;
        bool hasReference = false;
        if (!ScanValue(q, quote, hasReference))
            return Step::kDone;
        if (onAttribute_)
            ReportAttribute(attribute, Piece(value, q), hasReference);
        // Past the closing quote, or the next pass would start on it.
        ++q;
    }

    if (onStartTagEnd_)
        onStartTagEnd_(context_, stack_, depth_);
    if (*q == '/') {
        // A "/" that does not close the tag ends the document.
        if (end_ - q < 2 || q[1] != '>')
            return Step::kDone;
        // A self-closing element gets its end callback but no text callback, and the depth stays
        // as it was.
        if (onElementEnd_)
            onElementEnd_(context_, stack_, depth_);
        p_ = q + 2;
        return Step::kGoOn;
    }
    p_ = q + 1;
    // An empty piece with a non-null pointer marks where the text begins; EndTag measures from
    // here.
    entry.text = Piece(p_, p_);
    ++depth_;
    // Drops the text an earlier element left in the slot the first child will use. At full depth
    // there is no such slot.
    if (depth_ < kXmlStackSize)
        stack_[depth_].text = {};
    return Step::kGoOn;
}

// Leaves q on the closing quote and notes whether any "&" was passed, which spares values without
// one the decoding. An "&" that turns out to be no reference costs just a copy.
bool XmlRun::ScanValue(const uint8_t*& q, uint8_t quote, bool& hasReference) const {
    const uint8_t stop = kXmlQuoteByte | kXmlAmpByte | (utf8_ ? kXmlLeadByte : 0);
    for (;;) {
        q = SkipToQuote(q, stop);
        if (q == end_)
            return false;
        const uint8_t c = *q;
        if (c == quote)
            return true;
        if (c == '&')
            hasReference = true;
        // Steps over a whole sequence, so a quote byte inside a broken one does not end the value.
        // Outside UTF-8 mode the scan does not stop at lead bytes, and the other branch is always
        // taken.
        if (kXmlByteClasses[c] & kXmlLeadByte)
            q += XmlClampedStep(c, static_cast<uint32_t>(end_ - q));
        else
            ++q;
    }
}

bool XmlRun::HasReference(const XmlPiece& piece) const {
    // The quick search settles most cases; the walk below is needed only when an "&" byte exists
    // in UTF-8 mode.
    const void* amp = std::memchr(piece.data, '&', piece.length);
    if (!amp || !utf8_)
        return amp != nullptr;
    // In UTF-8 mode an "&" byte inside a multi-byte sequence is not a reference.
    const auto* s = reinterpret_cast<const uint8_t*>(piece.data);
    const auto& classes = kXmlByteClasses;
    uint32_t i = 0;
    while (i < piece.length) {
        const uint8_t c = s[i];
        if (c == '&')
            return true;
        // For the bytes 0xC3 0x26 the step is 2, so the "&" (0x26) is passed over, just as the
        // decoder copies it unchanged.
        i += (classes[c] & kXmlLeadByte) ? XmlClampedStep(c, piece.length - i) : 1;
    }
    return false;
}

void XmlRun::ReportAttribute(XmlPiece name, XmlPiece value, bool hasReference) {
    if (hasReference) {
        // Decoding never lengthens a value, so its raw length is room enough. Unlike decoded text,
        // the value gets no terminating zero, and it is overwritten by the next one decoded.
        char* out = scratch_.Reserve(value.length);
        value = {out, DecodeXmlEntities(value.data, value.length, utf8_, out)};
    }
    onAttribute_(context_, stack_, depth_, name, value, utf8_);
}

void XmlRun::ReportText(XmlStackEntry& entry) {
    const XmlPiece raw = entry.text;
    // Text without references is reported in place: it ends at the "<" of the end tag, not at a
    // zero, so the length must be used.
    if (!HasReference(raw)) {
        onText_(context_, stack_, depth_, utf8_);
        return;
    }
    // The callback sees the decoded, zero-terminated text in place of the raw one.
    char* out = scratch_.Reserve(raw.length + 1);
    const uint32_t length = DecodeXmlEntities(raw.data, raw.length, utf8_, out);
    out[length] = '\0';
    entry.text = {out, length};
    onText_(context_, stack_, depth_, utf8_);
    // EndTag calls onElementEnd_ with this same entry next, which then sees the raw text again and
    // no pointer into the scratch buffer.
    entry.text = raw;
}

} // namespace

bool ParseXml(const char* text, uint32_t length, void* context,
              XmlElementCallback onElementStart, XmlAttributeCallback onAttribute,
              XmlElementCallback onStartTagEnd, XmlElementCallback onElementEnd,
              XmlTextCallback onText, int* openAtEnd, XmlRefusal* refusal) {
    // Both outputs are reset before the null check, so they hold defined values on every return.
    if (openAtEnd)
        *openAtEnd = 0;
    if (refusal)
        *refusal = {};
    if (!text)
        return false;
    XmlRun run(text, length, context, onElementStart, onAttribute, onStartTagEnd, onElementEnd,
               onText);
    const bool parsed = run.Run();
    // Set after a failure too. After the declaration, "<a><b>" returns true with 2 open, while
    // "<a></a></a>" returns false with 0.
    if (openAtEnd)
        *openAtEnd = run.OpenElements();
    if (refusal && !parsed)
        *refusal = run.Refusal();
    return parsed;
}

} // namespace kt::core
