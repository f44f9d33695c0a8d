/*
 * Turns copybook text into a tree of sized nodes in two passes. The first reads tokens into a flat
 * list of entries, one per period, checking clauses but leaving names in REDEFINES and DEPENDING
 * ON as text. The second nests the entries by level number, resolves those names to earlier nodes
 * and adds sizes up from the elementary items to the record. Both passes report through one shared
 * problem, filled at the point of failure, while a false result travels up to the caller.
 */
#include "CopybookParser.h"

#include <set>

#include "CopybookTokens.h"
#include "Picture.h"

namespace v4records {

namespace {

// Inherited marks an entry that states no usage: a group above may supply one, and otherwise the
// item is treated as DISPLAY.
enum class Usage { Inherited, Display, Binary, Packed, Real4, Real8 };

// What one entry says before it has a place in the tree; the two names are upper case token text,
// empty when the clause is absent.
struct Entry {
  LayoutNode node;
  bool hasPicture = false;
  Picture picture;
  Usage usage = Usage::Inherited;
  bool hasSignClause = false;
  std::string redefines;
  std::string dependingOn;
};

// Walks the tokens with one cursor, at_, which moves past whatever a method accepts. It holds
// references, so the tokens and the problem must outlive it. Check AtEnd before Read, which looks
// at the current token at once.
class EntryReader {
 public:
  EntryReader(const std::vector<CopybookToken>& tokens, CopybookProblem& problem) : tokens_(tokens), problem_(problem) {}

  bool AtEnd() const { return at_ >= tokens_.size(); }

  // One entry up to its period; skip is set for the entries left out.
  bool Read(Entry& entry, bool& skip) {
    entry = Entry();
    skip = false;
    const CopybookToken& first = tokens_[at_];
    entry.node.line = first.line;
    if (!IsLevel(first.text, entry.node.level)) return Fail(first.line, "expected a level number, found '" + first.text + "'");
    ++at_;
    // These three lie above 49, so they must be picked out before the range check below; their
    // clauses are passed over unread.
    if (entry.node.level == 66 || entry.node.level == 77 || entry.node.level == 88) {
      skip = true;
      return SkipEntry();
    }
    if (entry.node.level > 49) return Fail(first.line, "level " + first.text + " is not 01-49, 66, 77 or 88");
    // The name is optional: in "05 PIC X." the word after the level starts a clause and must stay
    // for the loop below. FILLER is consumed but leaves the name empty.
    if (!AtEnd() && !tokens_[at_].endsEntry && !IsClauseWord(tokens_[at_].text)) {
      if (tokens_[at_].text != "FILLER") entry.node.name = tokens_[at_].original;
      ++at_;
    }
    while (true) {
      if (AtEnd()) return Fail(LastLine(), "the entry has no period at its end");
      // The cursor is already past the clause's keyword when Clause runs, so Clause begins at the
      // operands.
      const CopybookToken& token = tokens_[at_++];
      if (token.endsEntry) return true;
      if (!Clause(token, entry)) return false;
    }
  }

 private:
  // Takes one or two digits, so "5" and "05" are the same level, and refuses zero.
  static bool IsLevel(const std::string& text, int& level) {
    if (text.empty() || text.size() > 2) return false;
    level = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      level = level * 10 + (c - '0');
    }
    return level > 0;
  }

  // Tells where an item's name is missing and where a list of keys or indexes stops. A clause word
  // that Clause learns belongs here too, or it would be taken for a name.
  static bool IsClauseWord(const std::string& word) {
    static const std::set<std::string> words = {
        "PIC", "PICTURE", "USAGE", "COMP", "COMP-1", "COMP-2", "COMP-3", "COMP-4", "COMP-5", "COMPUTATIONAL",
        "COMPUTATIONAL-1", "COMPUTATIONAL-2", "COMPUTATIONAL-3", "COMPUTATIONAL-4", "COMPUTATIONAL-5", "BINARY",
        "PACKED-DECIMAL", "DISPLAY", "OCCURS", "REDEFINES", "VALUE", "VALUES", "SIGN", "LEADING", "TRAILING",
        "SYNC", "SYNCHRONIZED", "JUST", "JUSTIFIED", "BLANK", "GLOBAL", "EXTERNAL"};
    return words.count(word) != 0;
  }

  // Gives false in every case, so a caller can record the problem and leave in one return
  // statement.
  bool Fail(int line, const std::string& message) {
    problem_.line = line;
    problem_.message = message;
    return false;
  }

  int LastLine() const { return tokens_.empty() ? 0 : tokens_.back().line; }

  bool SkipEntry() {
    while (!AtEnd() && !tokens_[at_].endsEntry) ++at_;
    if (AtEnd()) return Fail(LastLine(), "the entry has no period at its end");
    ++at_;
    return true;
  }

  bool Peek(const char* word) const { return !AtEnd() && tokens_[at_].text == word; }
  void Optional(const char* word) {
    if (Peek(word)) ++at_;
  }
  // The next word of a clause; false (with the clause's line) at the period.
  bool Next(const CopybookToken& clause, std::string& word) {
    if (AtEnd() || tokens_[at_].endsEntry) return Fail(clause.line, clause.text + " is not complete");
    word = tokens_[at_++].text;
    return true;
  }
  bool Number(const CopybookToken& clause, int& value) {
    std::string word;
    if (!Next(clause, word)) return false;
    value = 0;
    for (char c : word) {
      // Testing the value before it grows keeps it far from int overflow: it can reach 10000009 at
      // most, and a further digit is refused.
      if (c < '0' || c > '9' || value > 1000000) return Fail(clause.line, clause.text + " needs a count, found '" + word + "'");
      value = value * 10 + (c - '0');
    }
    return !word.empty() || Fail(clause.line, clause.text + " needs a count");
  }

  // Repeating a usage is accepted, as with COMP and BINARY, which are both Binary here; only two
  // different ones conflict.
  bool SetUsage(const CopybookToken& token, Entry& entry, Usage usage) {
    if (entry.usage != Usage::Inherited && entry.usage != usage) return Fail(token.line, "the entry has two usages");
    entry.usage = usage;
    return true;
  }

  // The result and known answer different questions: false means a conflict already reported,
  // while true with known unset means the word is no usage and the caller must try something else.
  bool UsageWord(const CopybookToken& token, const std::string& word, Entry& entry, bool& known) {
    known = true;
    if (word == "DISPLAY") return SetUsage(token, entry, Usage::Display);
    if (word == "COMP" || word == "COMPUTATIONAL" || word == "BINARY" || word == "COMP-4" ||
        word == "COMPUTATIONAL-4" || word == "COMP-5" || word == "COMPUTATIONAL-5") {
      return SetUsage(token, entry, Usage::Binary);
    }
    if (word == "COMP-3" || word == "COMPUTATIONAL-3" || word == "PACKED-DECIMAL") return SetUsage(token, entry, Usage::Packed);
    if (word == "COMP-1" || word == "COMPUTATIONAL-1") return SetUsage(token, entry, Usage::Real4);
    if (word == "COMP-2" || word == "COMPUTATIONAL-2") return SetUsage(token, entry, Usage::Real8);
    known = false;
    return true;
  }

  bool Clause(const CopybookToken& token, Entry& entry) {
    const std::string& word = token.text;
    bool known = false;
    // Usage words may stand without USAGE, so they are tried before the other clauses.
    if (!UsageWord(token, word, entry, known)) return false;
    if (known) return true;
    if (word == "PIC" || word == "PICTURE") {
      Optional("IS");
      std::string text, message;
      if (!Next(token, text)) return false;
      if (entry.hasPicture) return Fail(token.line, "the entry has two PICTURE clauses");
      if (!ParsePicture(text, entry.picture, message)) return Fail(token.line, message);
      entry.hasPicture = true;
      return true;
    }
    if (word == "USAGE") {
      Optional("IS");
      std::string usage;
      if (!Next(token, usage)) return false;
      if (!UsageWord(token, usage, entry, known)) return false;
      return known || Fail(token.line, "unknown USAGE " + usage);
    }
    if (word == "SIGN" || word == "LEADING" || word == "TRAILING") {
      // LEADING or TRAILING may also open the clause itself, and then the keyword is already the
      // side.
      std::string side = word;
      if (word == "SIGN") {
        Optional("IS");
        if (!Next(token, side)) return false;
      }
      if (side != "LEADING" && side != "TRAILING") return Fail(token.line, "SIGN needs LEADING or TRAILING");
      entry.hasSignClause = true;
      entry.node.signLeading = side == "LEADING";
      if (Peek("SEPARATE")) {
        ++at_;
        entry.node.signSeparate = true;
        Optional("CHARACTER");
      }
      return true;
    }
    if (word == "OCCURS") {
      int low = 0, high = 0;
      if (!Number(token, low)) return false;
      // A plain "OCCURS 5" gives 5 for both bounds; "OCCURS 0 TO 5" keeps 0 and 5 and is accepted
      // only with DEPENDING ON.
      high = low;
      if (Peek("TO")) {
        ++at_;
        if (!Number(token, high)) return false;
      }
      Optional("TIMES");
      if (Peek("DEPENDING")) {
        ++at_;
        Optional("ON");
        if (!Next(token, entry.dependingOn)) return false;
      } else if (high != low) {
        return Fail(token.line, "OCCURS " + std::to_string(low) + " TO " + std::to_string(high) + " needs DEPENDING ON");
      }
      if (high < low || high == 0) return Fail(token.line, "OCCURS " + std::to_string(low) + " TO " + std::to_string(high) + " is empty");
      // Keys and indexes name things of the program, not of the record.
      while (Peek("ASCENDING") || Peek("DESCENDING") || Peek("INDEXED")) {
        ++at_;
        Optional("KEY");
        Optional("BY");
        Optional("IS");
        // The number of names is open, so the list runs until a clause word, another key phrase or
        // the period: in "INDEXED BY I PIC X" it stops at PIC.
        while (!AtEnd() && !tokens_[at_].endsEntry && !IsClauseWord(tokens_[at_].text) && !Peek("ASCENDING") &&
               !Peek("DESCENDING") && !Peek("INDEXED")) {
          ++at_;
        }
      }
      entry.node.occurs = true;
      entry.node.occursMin = low;
      entry.node.occursMax = high;
      return true;
    }
    if (word == "REDEFINES") return Next(token, entry.redefines);
    if (word == "VALUE" || word == "VALUES") {
      Optional("IS");
      Optional("ARE");
      std::string literal;
      // The literal is consumed only to reach the next clause; nothing of it is stored.
      if (!Next(token, literal)) return false;
      if (Peek("THRU") || Peek("THROUGH")) {
        ++at_;
        return Next(token, literal);
      }
      return true;
    }
    if (word == "SYNC" || word == "SYNCHRONIZED") {
      // Sizes here are sums of the items' own bytes, so slack bytes would put every later item at
      // a wrong offset.
      return Fail(token.line, "SYNCHRONIZED items (with slack bytes) are not read");
    }
    if (word == "JUST" || word == "JUSTIFIED") {
      Optional("RIGHT");
      return true;
    }
    if (word == "BLANK") {
      Optional("WHEN");
      std::string zero;
      // The word is consumed without being compared, and the entry keeps no trace of the clause.
      return Next(token, zero);
    }
    if (word == "GLOBAL" || word == "EXTERNAL") return true;
    return Fail(token.line, "unexpected '" + word + "'");
  }

  const std::vector<CopybookToken>& tokens_;
  CopybookProblem& problem_;
  size_t at_ = 0;
};

// One to 4 digits take 2 bytes, 5 to 9 take 4 and more take 8; each step holds its largest value
// even when signed, as 999999999 is below 2^31.
size_t BinarySize(int digits) { return digits <= 4 ? 2 : digits <= 9 ? 4 : 8; }

// The form and size of an elementary item from its picture and usage.
bool MakeElementary(const Entry& entry, Usage usage, LayoutNode& node, CopybookProblem& problem) {
  auto fail = [&](const std::string& message) {
    problem.line = node.line;
    problem.message = message;
    return false;
  };
  // These come first because their size follows from the usage alone, and the missing PICTURE is
  // an error for the forms below.
  if (usage == Usage::Real4 || usage == Usage::Real8) {
    if (entry.hasPicture) return fail("COMP-1 and COMP-2 items have no PICTURE");
    node.form = FieldForm::HexReal;
    node.size = usage == Usage::Real4 ? 4 : 8;
    node.isSigned = true;
    return true;
  }
  if (!entry.hasPicture) return fail("elementary item " + (node.name.empty() ? "FILLER" : node.name) + " has no PICTURE");
  const Picture& picture = entry.picture;
  node.digits = picture.length;
  node.scale = picture.scale;
  node.isSigned = picture.isSigned;
  if (picture.kind != PictureKind::Numeric) {
    // The usage may have come from a group, so a PIC X item under a COMP-3 group is refused here
    // too.
    if (usage != Usage::Display && usage != Usage::Inherited) return fail("a PICTURE of characters must be DISPLAY");
    if (entry.hasSignClause) return fail("SIGN is for signed numeric items");
    node.form = picture.kind == PictureKind::Graphic ? FieldForm::Graphic : FieldForm::Text;
    // A graphic character takes two bytes, so a length of 10 gives 20.
    node.size = static_cast<size_t>(picture.length) * (picture.kind == PictureKind::Graphic ? 2 : 1);
    return true;
  }
  if (entry.hasSignClause && (!picture.isSigned || (usage != Usage::Display && usage != Usage::Inherited))) {
    return fail("SIGN is for signed DISPLAY items");
  }
  switch (usage) {
    case Usage::Inherited:
    case Usage::Display:
      node.form = FieldForm::Zoned;
      // The sign shares a digit's byte unless it is SEPARATE: S9(5) takes 5 bytes, or 6 with its
      // own sign byte.
      node.size = static_cast<size_t>(picture.length) + (node.signSeparate ? 1 : 0);
      return true;
    case Usage::Packed:
      node.form = FieldForm::Packed;
      // Two digits share a byte and the sign takes the last half byte: 5 digits fill 3 bytes, and
      // 4 digits also need 3, with a half left over.
      node.size = static_cast<size_t>(picture.length) / 2 + 1;
      return true;
    case Usage::Binary:
      if (picture.length > 18) return fail("a binary item holds at most 18 digits");
      node.form = FieldForm::Binary;
      node.size = BinarySize(picture.length);
      return true;
    // The real usages returned above, so no usage in the enum gets this far.
    default:
      return fail("unknown usage");
  }
}

// Build splits a range into siblings and Add places one of them, calling Build again for its
// contents. Entries and usages run in parallel by index. Nodes are looked up by index after the
// recursion, since adding nodes may move those already there.
struct Builder {
  Layout& layout;
  CopybookProblem& problem;
  std::vector<Entry> entries;
  std::vector<Usage> usages;  // each entry's usage with its groups' applied

  // Entries [first, end) at one level under parent; returns the index after them.
  bool Build(int parentNode, size_t first, size_t end) {
    size_t at = first;
    while (at < end) {
      const int level = entries[at].node.level;
      // Deeper entries directly after this one are its contents, so next ends up at the following
      // sibling or at end.
      size_t next = at + 1;
      while (next < end && entries[next].node.level > level) ++next;
      // A shallower level inside the range fits no sibling: under an 05, a 10 followed by an 07
      // ends here.
      if (next < end && entries[next].node.level != level) {
        problem.line = entries[next].node.line;
        problem.message = "level " + std::to_string(entries[next].node.level) + " does not match the levels before it";
        return false;
      }
      if (!Add(parentNode, at, next)) return false;
      at = next;
    }
    return true;
  }

  bool Add(int parentNode, size_t at, size_t next) {
    Entry& entry = entries[at];
    const int index = static_cast<int>(layout.nodes.size());
    // The node goes in before its contents, so a group's index is lower than those of its members
    // and a counter can be sought among lower indexes.
    layout.nodes.push_back(entry.node);
    if (next > at + 1) {
      if (entry.hasPicture) return Fail(entry, "group " + Named(entry) + " has a PICTURE");
      for (size_t i = at + 1; i < next; ++i) {
        // This must precede Build, which sizes the members by their usage; a usage already set is
        // left alone.
        if (usages[i] == Usage::Inherited) usages[i] = usages[at];
      }
      if (!Build(index, at + 1, next)) return false;
      size_t size = 0;
      // The members have their sizes only now. Redefinitions are not among the children, so shared
      // storage is counted once.
      for (int child : layout.nodes[static_cast<size_t>(index)].children) size += Extent(layout.nodes[static_cast<size_t>(child)]);
      layout.nodes[static_cast<size_t>(index)].size = size;
      if (size == 0) return Fail(entry, "group " + Named(entry) + " holds no bytes");
    } else if (!MakeElementary(entry, usages[at], layout.nodes[static_cast<size_t>(index)], problem)) {
      return false;
    }
    LayoutNode& parent = layout.nodes[static_cast<size_t>(parentNode)];
    if (!entry.redefines.empty()) {
      // The item redefined is the nearest earlier sibling of that name; the
      // redefinition only widens its storage when it is longer.
      int target = -1;
      // The loop has no early exit, so the last match, the nearest one, wins.
      for (int child : parent.children) {
        if (UpperCase(layout.nodes[static_cast<size_t>(child)].name) == entry.redefines) target = child;
      }
      if (target < 0) return Fail(entry, "REDEFINES " + entry.redefines + ": no earlier item of that name at this level");
      LayoutNode& redefined = layout.nodes[static_cast<size_t>(target)];
      const size_t extent = Extent(layout.nodes[static_cast<size_t>(index)]);
      const size_t covered = Extent(redefined);
      // With A of 4 bytes, a redefinition of 6 sets trailing to 2, and a later one of 8 finds 6
      // covered and raises it to 4. The return then keeps the redefinition out of the parent's
      // children, though its node stays in the layout.
      if (extent > covered) redefined.trailing += extent - covered;
      return true;
    }
    if (!entry.dependingOn.empty()) {
      int counter = -1;
      // The counter may be at any level, not just a sibling; the last match before this node wins.
      for (size_t i = 0; i < static_cast<size_t>(index); ++i) {
        if (UpperCase(layout.nodes[i].name) == entry.dependingOn) counter = static_cast<int>(i);
      }
      if (counter < 0) return Fail(entry, "DEPENDING ON " + entry.dependingOn + ": no item of that name before it");
      const FieldForm form = layout.nodes[static_cast<size_t>(counter)].form;
      if (form != FieldForm::Zoned && form != FieldForm::Packed && form != FieldForm::Binary) {
        return Fail(entry, "DEPENDING ON " + entry.dependingOn + " is not a numeric item");
      }
      layout.nodes[static_cast<size_t>(index)].dependingOn = counter;
    }
    parent.children.push_back(index);
    return true;
  }

  // Storage at the highest count: 4 bytes occurring 3 times with 2 trailing make 14. An item
  // without OCCURS must therefore have an occursMax of 1.
  static size_t Extent(const LayoutNode& node) { return node.size * static_cast<size_t>(node.occursMax) + node.trailing; }
  static std::string Named(const Entry& entry) { return entry.node.name.empty() ? "FILLER" : entry.node.name; }
  bool Fail(const Entry& entry, const std::string& message) {
    problem.line = entry.node.line;
    problem.message = message;
    return false;
  }
};

}  // namespace

// Both outputs are cleared first. After a false result the problem tells the line and reason, and
// the layout may be partly built.
bool ParseCopybookText(const std::string& text, const std::string& name, Layout& layout, CopybookProblem& problem) {
  layout = Layout();
  layout.name = name;
  problem = CopybookProblem();
  std::vector<CopybookToken> tokens;
  if (!TokenizeCopybook(text, tokens, problem.line, problem.message)) return false;
  std::vector<Entry> entries;
  EntryReader reader(tokens, problem);
  bool skippingRecord = false;
  while (!reader.AtEnd()) {
    Entry entry;
    bool skip = false;
    if (!reader.Read(entry, skip)) return false;
    if (skip) continue;
    // Once set, this holds to the end of the text. The later entries are still read, so an error
    // in them fails the whole copybook.
    if (entry.node.level == 1 && !entries.empty()) skippingRecord = true;
    if (skippingRecord) continue;
    entries.push_back(entry);
  }
  if (entries.empty()) {
    problem.line = tokens.empty() ? 1 : tokens.back().line;
    problem.message = "the copybook describes no record";
    return false;
  }
  Builder builder{layout, problem, entries, {}};
  for (const Entry& entry : entries) builder.usages.push_back(entry.usage);
  // A copybook of items without their 01 describes the record they make up.
  // A record of one elementary 01 item holds that item.
  size_t first = 0;
  // An 01 with members becomes the root itself, and building starts after it; otherwise the root
  // is made up and the first entry goes under it.
  if (entries[0].node.level == 1 && entries.size() > 1) {
    if (!entries[0].redefines.empty() || entries[0].node.occurs) {
      problem.line = entries[0].node.line;
      problem.message = "a level 01 record cannot have REDEFINES or OCCURS here";
      return false;
    }
    for (size_t i = 1; i < entries.size(); ++i) {
      // The root does not pass through Add, so its usage is handed down here.
      if (builder.usages[i] == Usage::Inherited) builder.usages[i] = entries[0].usage;
    }
    first = 1;
  }
  LayoutNode root;
  // The 01's own name comes first, then the caller's, then RECORD.
  root.name = first == 1 && !entries[0].node.name.empty() ? entries[0].node.name : name;
  if (root.name.empty()) root.name = "RECORD";
  root.line = entries[0].node.line;
  layout.nodes.push_back(root);
  if (!builder.Build(0, first, entries.size())) return false;
  size_t size = 0;
  // Tables count at their maximum, so with DEPENDING ON this is the longest form of the record.
  for (int child : layout.nodes[0].children) size += Builder::Extent(layout.nodes[static_cast<size_t>(child)]);
  layout.nodes[0].size = size;
  layout.recordLength = size;
  return true;
}

}  // namespace v4records
