// Block building: lines in, blocks out, with at most one block pending at a time.

#include "sheet/parse_steps.h"

namespace zorvane::sheet {
namespace {

bool isReferenceName(std::string_view name) {
  return name == "chorus" || name == "verse" || name == "bridge";
}

std::optional<std::string> ownedValue(const Directive& directive) {
  if (!directive.value) return std::nullopt;
  return std::string(*directive.value);
}

class BlockBuilder {
 public:
  explicit BlockBuilder(std::span<const std::string_view> lines) : lines_(lines) {}

  std::vector<BlockDraft> build() && {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      takeLine(lines_[i]);
      if (!pending_) continue;
      if (auto* comment = std::get_if<CommentBlock>(&*pending_);
          comment && i + 1 < lines_.size() && !lines_[i + 1].empty()) {
        comment->marginBottom = false;
        emit();
      } else if (i + 1 == lines_.size()) {
        emit();
      }
    }
    return std::move(blocks_);
  }

 private:
  void takeLine(std::string_view line) {
    if (line.empty()) {
      emit();
      return;
    }
    const std::optional<Directive> directive = parseDirective(line);
    const bool isEnd = directive && directive->isEnd;
    if (!pending_) {
      openBlock(line, directive);
    } else if (auto* content = std::get_if<ContentDraft>(&*pending_)) {
      // Inside an open block only an end directive means anything.
      if (isEnd) {
        emit();
      } else {
        content->lines.push_back(line);
      }
    } else {
      emit();
      if (!isEnd) openParagraph(line);
    }
  }

  void openBlock(std::string_view line, const std::optional<Directive>& directive) {
    if (!directive || (directive->isEnd && !directive->isStart)) {
      openParagraph(line);  // a stray end directive reads as lyric text
    } else if (directive->isStart) {
      pending_ = ContentDraft{directive->directive, directive->value, {}};
    } else if (isReferenceName(directive->directive)) {
      pending_ = ReferenceBlock{directive->directive, ownedValue(*directive)};
    } else if (directive->directive == "comment") {
      pending_ = CommentBlock{ownedValue(*directive), true};
    }
    // Any other directive ("{title: ...}", "{key: G}") is ignored.
  }

  void openParagraph(std::string_view line) {
    pending_ = ContentDraft{"paragraph", std::nullopt, {line}};
  }

  void emit() {
    if (!pending_) return;
    blocks_.push_back(std::move(*pending_));
    pending_.reset();
  }

  std::span<const std::string_view> lines_;
  std::vector<BlockDraft> blocks_;
  std::optional<BlockDraft> pending_;
};

}  // namespace

std::vector<BlockDraft> buildBlocks(std::span<const std::string_view> lines) {
  return BlockBuilder(lines).build();
}

}  // namespace zorvane::sheet
