/*
 * Reads the whole text in one pass by recursive descent. Parse makes a reader on the stack,
 * Document takes the prologue, the root and whatever trails it, and Element calls itself for each
 * child. The methods share one offset, which only moves forward, and one error string, which keeps
 * the first failure. A method that fails returns false or null, and its callers pass that up until
 * Parse hands back the tree or null.
 */
#pragma once
// A strict little XML reader for the files the program writes (the run's chart): elements,
// attributes in quotes, text with the five named entities and numeric ones, comments and the
// declaration. Anything else - a tag left open, a stray '<' or '&', an attribute twice or
// without quotes, a second root - is an error with its offset.
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace program_test {

// A node owns its children, so pointers gathered by Collect last only as long as the root does.
// Text is one string per element, without its place among the children: <a>x<b/>y</a> gives a the
// text "xy".
struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<XmlNode>> children;
    std::string text;  // the text directly inside, entities resolved

    // A missing attribute and an empty one both give an empty string; look in the map itself to
    // tell them apart.
    std::string attribute(const std::string& key) const {
        const auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
    // Every element below this one (this one too) for which `match` holds.
    void Collect(const std::function<bool(const XmlNode&)>& match, std::vector<const XmlNode*>& out) const {
        // The node comes before its children, so matches are in document order. They are appended:
        // what `out` already held stays.
        if (match(*this)) out.push_back(this);
        for (const auto& c : children) c->Collect(match, out);
    }
};

class XmlReader {
public:
    // The root element, or null with `error` set.
    static std::unique_ptr<XmlNode> Parse(const std::string& text, std::string& error) {
        XmlReader r(text);
        std::unique_ptr<XmlNode> root = r.Document();
        error = r.error_;
        // The error string decides, not the pointer, so a tree is handed out only if nothing
        // failed on the way.
        return r.error_.empty() ? std::move(root) : nullptr;
    }

private:
    explicit XmlReader(const std::string& text) : s_(text) {}

    // Later failures are often just echoes of the first, so only the first is kept. With an
    // unclosed comment before the root, Element then fails on '!' as a bad name, but the message
    // still says the comment has no end. The false result lets bool callers return the call
    // directly; those that return a node add ", nullptr".
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at offset " + std::to_string(i_);
        return false;
    }
    // compare stops at the end of the text, so a word cut short there is simply no match.
    bool At(const char* word) const { return s_.compare(i_, std::char_traits<char>::length(word), word) == 0; }
    void Space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool Skip(const char* open, const char* close) {  // a comment or the declaration
        if (!At(open)) return false;
        const size_t end = s_.find(close, i_);
        if (end == std::string::npos) return Fail(std::string("no end of ") + open);
        i_ = end + std::char_traits<char>::length(close);
        return true;
    }
    void Misc() {
        for (;;) {
            Space();
            if (!error_.empty() || !(Skip("<?", "?>") || Skip("<!--", "-->"))) return;
        }
    }
    // The first character is checked after the whole run is taken, so the offset in the error is
    // past the name: <1a> fails at offset 3.
    bool Name(std::string& out) {
        const size_t from = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' || s_[i_] == '_' ||
                                  s_[i_] == ':' || s_[i_] == '.'))
            ++i_;
        out = s_.substr(from, i_ - from);
        return !out.empty() && !std::isdigit(static_cast<unsigned char>(out[0])) ? true : Fail("a bad name");
    }
    // Appends one character to `out` and moves past the ';'. The ';' must come within ten
    // characters of the '&', so a bare '&' far ahead of some unrelated semicolon is still called
    // stray.
    bool Entity(std::string& out) {  // at '&'
        const size_t end = s_.find(';', i_);
        if (end == std::string::npos || end - i_ > 10) return Fail("a stray '&'");
        const std::string e = s_.substr(i_ + 1, end - i_ - 1);
        static const std::map<std::string, char> named = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        if (const auto it = named.find(e); it != named.end()) out += it->second;
        else if (e.size() > 1 && e[0] == '#') out += '?';  // a character by number: its value does not matter here
        else return Fail("an unknown entity &" + e + ";");
        i_ = end + 1;
        return true;
    }
    // Must be called with the offset on '<'. On success the offset is just past the element; null
    // means the error is already set.
    std::unique_ptr<XmlNode> Element() {
        auto node = std::make_unique<XmlNode>();
        ++i_;  // '<'
        if (!Name(node->name)) return nullptr;
        for (;;) {
            Space();
            if (i_ >= s_.size()) return Fail("a tag left open"), nullptr;
            if (At("/>")) {
                i_ += 2;
                return node;
            }
            if (s_[i_] == '>') {
                ++i_;
                break;
            }
            std::string key;
            if (!Name(key)) return nullptr;
            Space();
            if (i_ >= s_.size() || s_[i_] != '=') return Fail("an attribute without '='"), nullptr;
            ++i_;
            Space();
            if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return Fail("an attribute without quotes"), nullptr;
            // Only the same kind of quote ends the value, so "it's" in double quotes is read
            // whole.
            const char quote = s_[i_++];
            std::string value;
            while (i_ < s_.size() && s_[i_] != quote) {
                if (s_[i_] == '<') return Fail("'<' in an attribute"), nullptr;
                if (s_[i_] == '&') {
                    if (!Entity(value)) return nullptr;
                } else {
                    value += s_[i_++];
                }
            }
            if (i_ >= s_.size()) return Fail("an attribute left open"), nullptr;
            ++i_;
            // emplace leaves an existing key alone and reports false, which is how a repeat is
            // noticed.
            if (!node->attributes.emplace(key, value).second) return Fail("attribute " + key + " twice"), nullptr;
        }
        for (;;) {  // the content
            if (i_ >= s_.size()) return Fail("<" + node->name + "> not closed"), nullptr;
            if (At("</")) {
                i_ += 2;
                std::string name;
                if (!Name(name)) return nullptr;
                // Each call closes only its own element: in <a><b></a> the call for b meets </a>
                // and fails.
                if (name != node->name) return Fail("</" + name + "> closes <" + node->name + ">"), nullptr;
                Space();
                if (i_ >= s_.size() || s_[i_] != '>') return Fail("a closing tag left open"), nullptr;
                ++i_;
                return node;
            }
            if (At("<!--")) {
                Skip("<!--", "-->");
                continue;
            }
            // Closing tags and comments were tried above, so this '<' must open a child; a stray
            // one fails in Name.
            if (s_[i_] == '<') {
                auto child = Element();
                if (!child) return nullptr;
                node->children.push_back(std::move(child));
                continue;
            }
            if (s_[i_] == '&') {
                if (!Entity(node->text)) return nullptr;
                continue;
            }
            // Characters are kept as they stand, so indentation between children ends up in the
            // text too.
            node->text += s_[i_++];
        }
    }
    std::unique_ptr<XmlNode> Document() {
        Misc();
        if (i_ >= s_.size() || s_[i_] != '<') return Fail("no root element"), nullptr;
        auto root = Element();
        if (!root) return nullptr;
        Misc();
        if (i_ != s_.size()) return Fail("more after the root element"), nullptr;
        return root;
    }

    // Held by reference, not copied: the text must outlive the reader, as it does inside Parse.
    const std::string& s_;
    size_t i_ = 0;
    std::string error_;
};

}  // namespace program_test
