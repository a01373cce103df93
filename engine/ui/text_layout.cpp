#include "engine/ui/text_layout.h"

#include <algorithm>
#include <string>

namespace eng {

namespace {

// A line being filled: its runs, and the width of what has been put on it.
struct Filling {
  TextLine line;
  float width = 0;  ///< with the spaces at its end
  float spaces = 0;  ///< width of the spaces at its end

  bool empty() const { return line.runs.empty(); }

  void put(const TextRun& style, float px, std::string_view text, float w, float trailing) {
    TextRun* last = empty() ? nullptr : &line.runs.back();
    if (last && last->color == style.color && last->bold == style.bold && last->italic == style.italic &&
        last->size == px) {
      last->text += text;
      line.advances.back() += w;
    } else {
      TextRun run = style;
      run.text = std::string(text);
      run.size = px;
      line.runs.push_back(std::move(run));
      line.advances.push_back(w);
    }
    width += w;
    spaces = text.find_first_not_of(' ') == std::string_view::npos ? spaces + w : trailing;
    line.height = std::max(line.height, px);
  }
};

}  // namespace

std::vector<TextLine> TextLayout::lines(const std::vector<TextRun>& runs, float size, float width,
                                        const Measure& measure) {
  std::vector<TextLine> out;
  Filling cur;
  bool broke = false;  // the line was just broken for width: the spaces there are dropped
  cur.line.height = size;
  auto close = [&] {
    cur.line.width = cur.width - cur.spaces;
    // The spaces that end a line are not drawn: trim them from its last run.
    if (!cur.line.runs.empty()) {
      std::string& t = cur.line.runs.back().text;
      t.erase(t.find_last_not_of(' ') + 1);
      if (t.empty()) {
        cur.line.runs.pop_back();
        cur.line.advances.pop_back();
      }
    }
    out.push_back(std::move(cur.line));
    cur = Filling{};
    cur.line.height = size;
  };
  for (const TextRun& r : runs) {
    const float px = r.size > 0 ? r.size : size;
    std::string_view rest = r.text;
    while (!rest.empty()) {
      if (rest.front() == '\n') {
        close();
        broke = false;
        rest.remove_prefix(1);
        continue;
      }
      // The next word with the spaces after it (or a stretch of spaces), up to a line end.
      size_t wordEnd = rest.find_first_of(" \n");
      if (wordEnd == std::string_view::npos) wordEnd = rest.size();
      size_t end = rest.find_first_not_of(' ', wordEnd);
      if (end == std::string_view::npos) end = rest.size();
      const std::string_view word = rest.substr(0, wordEnd), token = rest.substr(0, end);
      rest.remove_prefix(end);
      const float wordWidth = word.empty() ? 0 : measure(word, px);
      const float tokenWidth = token.size() == word.size() ? wordWidth : measure(token, px);
      if (width > 0 && !cur.empty() && !word.empty() && cur.width + wordWidth > width) {
        close();
        broke = true;
      }
      if (broke && word.empty()) continue;
      broke = false;
      cur.put(r, px, token, tokenWidth, tokenWidth - wordWidth);
    }
  }
  close();
  return out;
}

}  // namespace eng
