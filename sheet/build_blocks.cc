// Block building: lines in, blocks out, with at most one block pending at a time.

#include <array>

#include "sheet/parse_steps.h"

namespace zorvane::sheet {
namespace {

// The block name a reference directive points back to, as a constant; nullopt for other names.
std::optional<std::string_view> referenceName(std::string_view name) {
  static constexpr std::array<std::string_view, 3> kReferable{"chorus", "verse", "bridge"};
  for (const std::string_view known : kReferable) {
    if (name == known) return known;
  }
  return std::nullopt;
}

class BlockBuilder {
 public:
  explicit BlockBuilder(std::span<const std::string_view> lines) : lines_(lines) {
    blocks_.reserve(lines.size() / 4 + 1);  // a guess: blocks are rarely shorter than four lines
  }

  std::vector<BlockDraft> build() && {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      takeLine(i);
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
  void takeLine(std::size_t index) {
    const std::string_view line = lines_[index];
    if (line.empty()) {
      emit();
      return;
    }
    const std::optional<Directive> directive = parseDirective(line);
    const bool isEnd = directive && directive->isEnd;
    if (!pending_) {
      openBlock(index, directive);
    } else if (auto* content = std::get_if<ContentDraft>(&*pending_)) {
      // Inside an open block only an end directive means anything.
      if (isEnd) {
        emit();
      } else {
        // The block's lines run on without a gap up to this one.
        content->lines = {content->lines.data(), content->lines.size() + 1};
      }
    } else {
      emit();
      if (!isEnd) openParagraph(index);
    }
  }

  void openBlock(std::size_t index, const std::optional<Directive>& directive) {
    if (!directive || (directive->isEnd && !directive->isStart)) {
      openParagraph(index);  // a stray end directive reads as lyric text
    } else if (directive->isStart) {
      pending_ = ContentDraft{directive->directive, directive->value, lines_.subspan(index + 1, 0)};
    } else if (const auto reference = referenceName(directive->directive)) {
      pending_ = ReferenceBlock{*reference, directive->value};
    } else if (directive->directive == "comment") {
      pending_ = CommentBlock{directive->value, true};
    }
    // Any other directive ("{title: ...}", "{key: G}") is ignored.
  }

  void openParagraph(std::size_t index) {
    pending_ = ContentDraft{"paragraph", std::nullopt, lines_.subspan(index, 1)};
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
