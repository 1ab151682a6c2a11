// Greedy word wrap over measured units, by index: the same rules as the
// character layout, so text that needs shaping wraps as plain text does.
#include "forms/text/unit_lines.h"

namespace forms {
namespace {

// A line holding this many units takes no more; it wraps at its last blank run, or is cut right
// there if it has none.
constexpr std::size_t max_line_units = 4096;

// Builds lines one unit at a time: [begin_, end_) and width_ are the open line, break_end_ ends
// its text before the last blank run, and next_start_ is where the next line would start.
class UnitLineBuilder {
  public:
    UnitLineBuilder(std::vector<UnitLine>& lines, std::size_t max_lines, long long max_width)
        : lines_(lines), max_lines_(max_lines), max_width_(max_width) {}

    bool done() const { return lines_.size() >= max_lines_; }
    bool empty() const { return begin_ == end_; }
    bool hanging() const { return hanging_; }

    void add_visible(std::size_t index, long long advance) {
        if (hanging_) {
            close_at_trailing_blanks();
            if (done())
                return;
        }
        // An empty line always fits, so a unit wider than max_width still gets a line of its own
        // and the loop ends.
        while (!fits(advance)) {
            wrap();
            if (done())
                return;
        }
        append(index, advance, false);
        has_visible_ = true;
    }

    void add_blank(std::size_t index, long long advance) {
        // A blank that does not fit is dropped; while hanging_, wrap_units skips later blanks, and
        // the next visible unit closes the line.
        if (!fits(advance)) {
            hanging_ = true;
            return;
        }
        // Only the first blank after a word sets the break, while every blank moves next_start_,
        // so a run of blanks is dropped whole at a wrap.
        if (has_visible_ && !in_blank_run_) {
            has_break_ = true;
            break_end_ = end_;
            break_end_width_ = width_;
        }
        append(index, advance, true);
        next_start_ = end_;
        next_start_width_ = width_;
    }

    void close() { emit(begin_, end_, width_); }

  private:
    bool fits(long long advance) const {
        if (empty())
            return true;
        return !hanging_ && end_ - begin_ < max_line_units && width_ + advance <= max_width_;
    }

    void append(std::size_t index, long long advance, bool blank) {
        if (empty())
            begin_ = index;
        end_ = index + 1;
        width_ += advance;
        in_blank_run_ = blank;
    }

    // Advances 3, max_width 12, "ab cd": at d, [0,2) width 6 is emitted and c carries over with
    // width 12 - 9 = 3.
    void wrap() {
        if (!has_break_) {
            emit(begin_, end_, width_);
            return;
        }
        const std::size_t carried_begin = next_start_;
        const std::size_t carried_end = end_;
        const long long carried_width = width_ - next_start_width_;
        emit(begin_, break_end_, break_end_width_);
        begin_ = carried_begin;
        end_ = carried_end;
        width_ = carried_width;
        has_visible_ = !empty();
    }

    void close_at_trailing_blanks() {
        // A line ending in its blank run loses those blanks; otherwise it goes out whole.
        if (has_break_ && next_start_ == end_)
            emit(begin_, break_end_, break_end_width_);
        else
            emit(begin_, end_, width_);
    }

    void emit(std::size_t begin, std::size_t end, long long width) {
        lines_.push_back({begin, end, width});
        begin_ = end_ = end;
        width_ = 0;
        has_visible_ = false;
        in_blank_run_ = false;
        hanging_ = false;
        has_break_ = false;
    }

    std::vector<UnitLine>& lines_;
    const std::size_t max_lines_;
    const long long max_width_;

    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    long long width_ = 0;
    bool has_visible_ = false;
    bool in_blank_run_ = false;
    bool hanging_ = false;
    bool has_break_ = false;
    std::size_t break_end_ = 0;
    long long break_end_width_ = 0;
    std::size_t next_start_ = 0;
    long long next_start_width_ = 0;
};

} // namespace

std::vector<UnitLine> wrap_units(std::span<const TextUnit> units, long long max_width,
                                 std::size_t max_lines) {
    std::vector<UnitLine> lines;
    // No room for any line gives none; an empty paragraph still gives one empty line.
    if (max_lines == 0)
        return lines;
    if (units.empty()) {
        lines.push_back({0, 0, 0});
        return lines;
    }
    UnitLineBuilder line(lines, max_lines, max_width);
    for (std::size_t i = 0; i < units.size() && !line.done(); ++i) {
        if (!units[i].blank)
            line.add_visible(i, units[i].advance);
        else if (!line.hanging())
            line.add_blank(i, units[i].advance);
    }
    // Blanks at the paragraph's end stay on its last line; only a wrap or a hanging blank drops
    // them.
    if (!line.done() && !line.empty())
        line.close();
    return lines;
}

} // namespace forms
