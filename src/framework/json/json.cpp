/*
 * Reads JSON text into a PropertyTree, writes trees back as compact JSON and builds typed objects
 * from trees. The parser moves one cursor forward through the text: the object and array bodies
 * pass each member to ParseMember, which appends a leaf or recurses into a child container. Syntax
 * errors leave the parser as InvalidJsonFormatException. The writer walks the tree the same way
 * through AppendTree, and both directions carry a depth to bound the recursion.
 */
#include "src/framework/json/json.hpp"

#include <cstring>
#include <vector>

#include "platform/json/json_depth.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/text/utf8.hpp"

namespace framework {

namespace {

// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = platform::kMaxJsonDepth;

bool IsJsonWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Strict JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  // The bounds test is inside the lambda, so the grammar steps below may probe at the end of the
  // text.
  auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  if (i < n && text[i] == '-') ++i;
  if (!digit(i)) return false;
  // A leading zero stands alone: for "01" the scan stops at index 1 and the final length test
  // rejects it.
  if (text[i] == '0') {
    ++i;
  } else {
    while (digit(i)) ++i;
  }
  if (i < n && text[i] == '.') {
    ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  // Every character must have been used up, so "1e5x" is no number although it starts with one.
  return i == n;
}


int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Recursive-descent reader building the tree directly.
class Parser {
 public:
  // begin_ stays at the very start even when a byte order mark is skipped, so reported positions
  // include its three bytes.
  explicit Parser(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // byte order mark
  }

  // Only an object or an array may be the root; a bare value such as 5 is refused. The root
  // container has depth 1.
  void ParseRoot(PropertyTree& root) {
    SkipWhitespace();
    if (p_ == end_) Fail("Unexpected end of text.");
    if (*p_ == '{') {
      ++p_;
      ParseObjectBody(root, 1);
    } else if (*p_ == '[') {
      ++p_;
      root.SetSequentialLayout(true);
      ParseArrayBody(root, 1);
    } else {
      FailUnexpected(*p_);
    }
    SkipWhitespace();
    // Only whitespace may follow the root, so "{} x" fails here.
    if (p_ != end_) FailUnexpected(*p_);
  }

 private:
  [[nodiscard]] std::size_t Position() const { return static_cast<std::size_t>(p_ - begin_); }

  // A short excerpt of the text before the error position.
  [[nodiscard]] std::string Context() const {
    // Takes up to 24 bytes before the cursor plus the one under it. The cut counts bytes, so it
    // may split a multi-byte character.
    const char* from = p_ - begin_ > 24 ? p_ - 24 : begin_;
    const char* to = p_ < end_ ? p_ + 1 : end_;
    return std::string(from, to);
  }

  [[noreturn]] void Fail(std::string_view reason) const {
    throw InvalidJsonFormatException(Format("JSON error at '{0}' '{1}': {2}", Position(), Context(), reason));
  }
  [[noreturn]] void FailUnexpected(char c) const {
    throw InvalidJsonFormatException(Format(
        "JSON error at '{0}' '{2}': Read a '{1}' character, but because currently not parsing neither key, nor value, this is not allowed.",
        Position(), c, Context()));
  }

  void SkipWhitespace() {
    while (p_ != end_ && IsJsonWhitespace(*p_)) ++p_;
  }

  // Reads the rest of a quoted text (the opening quote is consumed) into `out`.
  void ParseString(std::string& out) {
    // Fast path: a text without a backslash is copied in a single step. The loop further down runs
    // only once an escape has been met.
    const char* start = p_;
    while (p_ != end_ && *p_ != '"' && *p_ != '\\') ++p_;
    if (p_ == end_) Fail("Unexpected end of text inside a quoted text.");
    if (*p_ == '"') {
      out.assign(start, p_);
      ++p_;
      return;
    }
    // Keeps what came before the first backslash; the cursor still stands on that backslash.
    out.assign(start, p_);
    while (p_ != end_) {
      const char c = *p_;
      if (c == '"') {
        ++p_;
        return;
      }
      if (c != '\\') {
        const char* run = p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') ++p_;
        out.append(run, p_);
        continue;
      }
      ++p_;
      // A backslash as the last byte leaves the loop and ends in the failure below it.
      if (p_ == end_) break;
      const char escaped = *p_++;
      switch (escaped) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': AppendUnicodeEscape(out); break;
        default:
          throw InvalidJsonFormatException(Format("The incoming character '{0}' ({1}) is not a valid escaped character!",
                                                  escaped, static_cast<int>(static_cast<unsigned char>(escaped))));
      }
    }
    Fail("Unexpected end of text inside a quoted text.");
  }

  // Expects the cursor on the first digit, just after the "u", and moves it past all four. A
  // closing quote among them is rejected as a non-hex character, so a short escape cannot run
  // beyond its text.
  std::uint32_t ReadHex4() {
    if (end_ - p_ < 4) {
      throw InvalidJsonFormatException(
          Format("The incoming unicode sequence '0x{0}' can not be parsed to an integer!", std::string_view(p_, static_cast<std::size_t>(end_ - p_))));
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(p_[i]);
      if (digit < 0) {
        throw InvalidJsonFormatException(
            Format("The incoming unicode sequence '0x{0}' can not be parsed to an integer!", std::string_view(p_, 4)));
      }
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    p_ += 4;
    return value;
  }

  void AppendUnicodeEscape(std::string& out) {
    std::uint32_t code = ReadHex4();
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
        const char* save = p_;
        p_ += 2;
        const std::uint32_t low = ReadHex4();
        if (low >= 0xDC00 && low <= 0xDFFF) {
          AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
          return;
        }
        p_ = save;  // not a pair: the next escape is read on its own
      }
      code = 0xFFFD;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }

  // An unquoted literal: true, false, null, a number, or (with a warning) any other word,
  // which is kept as text.
  void ParseLiteral(std::string& text, JsonObjectType& type) {
    const char* start = p_;
    while (p_ != end_) {
      const char c = *p_;
      // The delimiter is left unread, because the calling body has to see the comma or closing
      // bracket itself.
      if (c == ',' || c == '}' || c == ']' || c == ':' || IsJsonWhitespace(c)) break;
      if (c == '"') {
        throw InvalidJsonFormatException(Format(
            "JSON error at '{0}' '{1}': Read a '\"' character, but currently parsing unenquoted value, this is not allowed!",
            Position(), Context()));
      }
      if (c == '{' || c == '[') FailUnexpected(c);
      ++p_;
    }
    const std::string_view word(start, static_cast<std::size_t>(p_ - start));
    if (word.empty()) {
      if (p_ == end_) Fail("Unexpected end of text.");
      FailUnexpected(*p_);
    }
    text.assign(word);
    if (word == "true" || word == "false") {
      type = JsonObjectType::Boolean;
    } else if (word == "null") {
      type = JsonObjectType::Null;
    } else if (IsJsonNumber(word)) {
      type = JsonObjectType::Number;
    } else {
      // Words such as NaN or 01 are accepted as text, so writing the tree again puts them in
      // quotes.
      Log::WarningFormat("The value {0} is not a proper unescaped value in JSON. This will throw exceptions in future updates", word);
      type = JsonObjectType::String;
    }
  }

  // Adds the value at the cursor to `parent` under `key`.
  void ParseMember(PropertyTree& parent, std::string key, int depth, bool checkDuplicate) {
    // Array elements skip this lookup because their index keys cannot repeat. A repeated key may
    // hold a leaf or a subtree, so the subtree is removed when no leaf was.
    if (checkDuplicate && parent.ContainsKey(key)) {
      // The last of repeated members wins.
      if (!parent.RemoveProperty(key)) parent.RemovePropertyTree(key);
    }
    SkipWhitespace();
    if (p_ == end_) Fail("Unexpected end of text.");
    const char c = *p_;
    if (c == '"') {
      ++p_;
      // The leaf is appended empty and filled afterwards. Nothing may be added to the parent in
      // between, since the reference has to stay valid until Update.
      JsonProperty& leaf = parent.AppendPropertyUnchecked(std::move(key), std::string(), JsonObjectType::String);
      std::string value;
      ParseString(value);
      leaf.Update(std::move(value));
      return;
    }
    if (c == '{' || c == '[') {
      // Depth is that of the enclosing container. If the limit were 3, [[[1]]] would be read, and
      // a fourth "[" would fail because it is met at depth 3.
      if (depth >= kMaxDepth) Fail(Format("Nesting is deeper than {0} levels.", kMaxDepth));
      ++p_;
      PropertyTree& child = parent.AppendTreeUnchecked(std::move(key), c == '[');
      if (c == '{') {
        ParseObjectBody(child, depth + 1);
      } else {
        ParseArrayBody(child, depth + 1);
      }
      return;
    }
    // Also catches a trailing comma in an array: in "[1,]" the closing bracket turns up where a
    // value is due.
    if (c == '}' || c == ']' || c == ',') FailUnexpected(c);
    if (c == ':') {
      throw InvalidJsonFormatException(
          Format("JSON error at '{0}' '{1}': Read a ':' character, but there is no key before it.", Position(), Context()));
    }
    std::string text;
    JsonObjectType type = JsonObjectType::String;
    ParseLiteral(text, type);
    parent.AppendPropertyUnchecked(std::move(key), std::move(text), type);
  }

  // Siblings usually share a shape: a container is given room for as many members as the
  // last container finished at its depth, which saves most regrowth of the member lists.
  void ReserveLikeSibling(PropertyTree& tree, int depth) {
    // The hint only sizes the list, so a wrong one costs memory or regrowth and never changes the
    // result.
    const auto level = static_cast<std::size_t>(depth);
    if (level < shapeHints_.size() && shapeHints_[level] > 0) tree.ReserveChildren(shapeHints_[level]);
  }
  // In [{"a":1,"b":2},{"a":3,"b":4}] the first object stores 2 for depth 2, and the second
  // reserves room for 2 members.
  void RememberShape(const PropertyTree& tree, int depth) {
    const auto level = static_cast<std::size_t>(depth);
    if (level >= shapeHints_.size()) shapeHints_.resize(level + 1, 0);
    shapeHints_[level] = tree.Size();
  }

  void ParseObjectBody(PropertyTree& tree, int depth) {
    SkipWhitespace();
    // An empty object returns before RememberShape, so it does not overwrite the hint left by a
    // fuller sibling.
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return;
    }
    ReserveLikeSibling(tree, depth);
    for (;;) {
      SkipWhitespace();
      if (p_ == end_) Fail("Unexpected end of text.");
      if (*p_ == ':') {
        throw InvalidJsonFormatException(
            Format("JSON error at '{0}' '{1}': Read a ':' character, but there is no key before it.", Position(), Context()));
      }
      // After a comma the loop comes back here and insists on a quoted key, which is why {"a":1,}
      // is refused.
      if (*p_ != '"') FailUnexpected(*p_);
      ++p_;
      std::string key;
      ParseString(key);
      SkipWhitespace();
      if (p_ == end_) Fail("Unexpected end of text.");
      if (*p_ != ':') FailUnexpected(*p_);
      ++p_;
      ParseMember(tree, std::move(key), depth, true);
      SkipWhitespace();
      if (p_ == end_) Fail("Unexpected end of text.");
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == '}') {
        ++p_;
        RememberShape(tree, depth);
        return;
      }
      FailUnexpected(*p_);
    }
  }

  void ParseArrayBody(PropertyTree& tree, int depth) {
    SkipWhitespace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return;
    }
    ReserveLikeSibling(tree, depth);
    std::size_t index = 0;
    char digits[24];
    for (;;) {
      // Elements are stored under their index as text: "0", "1" and so on. The buffer holds the 20
      // digits of the largest 64-bit index, so the conversion cannot run out of room.
      auto [last, error] = std::to_chars(digits, digits + sizeof digits, index++);
      (void)error;
      ParseMember(tree, std::string(digits, last), depth, false);
      SkipWhitespace();
      if (p_ == end_) Fail("Unexpected end of text.");
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == ']') {
        ++p_;
        RememberShape(tree, depth);
        return;
      }
      FailUnexpected(*p_);
    }
  }

  // These pointers refer to the caller's text without copying it, so that text must outlive the
  // parser.
  const char* begin_;
  const char* p_;
  const char* end_;
  // Member count of the last non-empty container finished at each depth, indexed by depth.
  std::vector<std::size_t> shapeHints_;
};

// The stored type is only a claim, and the text is checked before it is written bare. A Boolean
// holding "True" or a Number holding "1." comes out quoted, so the output stays valid JSON. Null
// ignores the text.
void AppendLeaf(std::string& out, const JsonProperty& leaf) {
  const std::string& text = leaf.Value();
  switch (leaf.ObjectType()) {
    case JsonObjectType::Null:
      out += "null";
      return;
    case JsonObjectType::Boolean:
      if (text == "true" || text == "false") {
        out += text;
        return;
      }
      break;
    case JsonObjectType::Number:
      if (IsJsonNumber(text)) {
        out += text;
        return;
      }
      break;
    default:
      break;
  }
  // Text, and any raw value that is not a valid JSON literal, is written quoted.
  AppendQuoted(out, text);
}

}  // namespace

// The tree is not emptied here, and when parsing throws, members appended up to that point are not
// removed here. Callers that need all or nothing should parse into a fresh tree.
void Json::ParseInto(std::string_view text, PropertyTree& tree) {
  tree.UseArena();
  Parser parser(text);
  parser.ParseRoot(tree);
}

// The result is never null: malformed text throws, and the half-built tree is released on the way
// out.
std::unique_ptr<PropertyTree> Json::GetPropertyTreeFromJson(std::string_view text) {
  auto tree = std::make_unique<PropertyTree>();
  ParseInto(text, *tree);
  return tree;
}

void Json::AppendJsonFromPropertyTree(std::string& out, const PropertyTree& tree) { AppendTree(out, tree, 0); }

// `depth` counts the trees above this one.
void Json::AppendTree(std::string& out, const PropertyTree& tree, int depth) {
  // A refused tree is not descended into, which is what ends the recursion for overly deep input.
  if (json_detail::RefuseTooDeep(out, "(property tree)", depth)) return;
  const auto& children = tree.Children();
  // In an array the stored keys are ignored and only the order of the children counts.
  if (tree.HasSequentialLayout()) {
    out += '[';
    bool first = true;
    for (const PropertyTree::Child& child : children) {
      if (!first) out += ',';
      first = false;
      if (child.leaf) {
        AppendLeaf(out, *child.leaf);
      } else {
        AppendTree(out, *child.tree, depth + 1);
      }
    }
    out += ']';
    return;
  }
  out += '{';
  bool first = true;
  // Leaves are written before subtrees, so member order may differ from the text once read:
  // {"a":{},"b":1} becomes {"b":1,"a":{}}. The flag for the comma is shared by both passes.
  for (const PropertyTree::Child& child : children) {
    if (!child.leaf) continue;
    if (!first) out += ',';
    first = false;
    AppendQuoted(out, child.key);
    out += ':';
    AppendLeaf(out, *child.leaf);
  }
  for (const PropertyTree::Child& child : children) {
    if (!child.tree) continue;
    if (!first) out += ',';
    first = false;
    AppendQuoted(out, child.key);
    out += ':';
    AppendTree(out, *child.tree, depth + 1);
  }
  out += '}';
}

std::string Json::GetJsonFromPropertyTree(const PropertyTree& tree) {
  std::string out;
  AppendJsonFromPropertyTree(out, tree);
  return out;
}

// Returns an object of the type asked for, or of the type the tree itself names. Null arguments
// throw ArgumentException.
std::shared_ptr<void> Json::DeserializeFromPropertyTree(const PropertyTree* tree, const TypeInfo* type) {
  if (type == nullptr) throw ArgumentException("Type cannot be null when deserializing object");
  if (tree == nullptr) throw ArgumentException("Property tree cannot be null");
  const TypeInfo* created = type;
  // The name in the tree is resolved against the requested C++ type, and from here on the resolved
  // type decides what is created and which fields are read.
  if (const JsonProperty* typeLeaf = json_detail::InstanceTypeLeaf(*tree)) {
    created = &json_detail::ResolveInstanceType(typeLeaf->Value(), type->CppType());
  }
  // Creation and a field list are both required, and checking them first means no object is built
  // that could not be filled.
  if (!created->CanCreate() || created->Fields() == nullptr) {
    throw TypeLoadException(Format("Constructor on type '{0}' not found.", created->FullName()));
  }
  std::shared_ptr<void> object = created->Create();
  created->Fields()->Read(object.get(), *tree);
  // The requested type may be a base that sits at another address inside the created object, so
  // the untyped pointer has to be converted before the caller casts it.
  void* asRequested = created->Upcast(object.get(), type->CppType());
  // The aliasing constructor shares ownership with the created object while pointing at the
  // converted address, so the original object is what gets destroyed.
  return std::shared_ptr<void>(object, asRequested);
}

std::string Json::Enquote(std::string_view text) {
  std::string out;
  // Room for the two quotes; escapes may still make the text grow beyond this.
  out.reserve(text.size() + 2);
  AppendQuoted(out, text);
  return out;
}

// Unlike Enquote, this adds no surrounding quotes, so the caller has to supply them.
std::string Json::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

namespace json_detail {
// Lets a caller that is already nested pass its own depth, so the limit covers the whole output
// and does not start again at 0.
void WritePropertyTree(std::string& out, const PropertyTree& tree, int depth) { Json::AppendTree(out, tree, depth); }
}  // namespace json_detail

}  // namespace framework
