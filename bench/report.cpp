/*
 * Turns the collected runs into the benchmark's reports: a Markdown table with one row per program
 * and one column per figure, an optional Markdown table of ratios between named programs, and a
 * CSV of every run. A figure is a function that picks one number out of a Measurement. columns()
 * lists the figures in order, and both Markdown tables walk that list, so a figure added there
 * shows in both. Only runs that succeeded feed the medians and ranges. Failed runs, unsettled runs
 * and runs that ended oddly are counted by kind in the notes.
 */
#include "bench/report.h"

#include "bench/child_process.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// The median, least and greatest value of one figure over a program's good runs.
struct Summary {
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
};

using Figure = std::function<double(const Measurement&)>;

struct Column {
    const char* heading;
    Figure figure;
};

// Built once; the order here is the column order of both Markdown tables.
const std::vector<Column>& columns() {
    static const std::vector<Column> all = {
        {"mapped (ms)", [](const Measurement& m) { return m.mapped; }},
        {"painted (ms)", [](const Measurement& m) { return m.painted; }},
        {"Enter→exit (ms)", [](const Measurement& m) { return m.enter_to_exit; }},
        {"peak RSS (MiB)", [](const Measurement& m) { return m.peak_rss_mib; }},
    };
    return all;
}

std::vector<const Measurement*> good_runs(const ProgramResults& results) {
    std::vector<const Measurement*> good;
    for (const auto& run : results.runs)
        if (run.ok)
            good.push_back(&run);
    return good;
}

std::optional<Summary> summarise(const ProgramResults& results, const Figure& figure) {
    std::vector<double> values;
    for (const auto* run : good_runs(results))
        values.push_back(figure(*run));
    // With no good run there is no summary, and the cell shows a dash rather than zeros.
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // With an even count the median is the mean of the two middle values: 10, 12, 15, 30 gives
    // 13.5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return Summary{median, values.front(), values.back()};
}

std::string format(const char* pattern, double value) {
    char text[64];
    // snprintf cuts anything longer than 63 bytes and always ends the text.
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string summary_cell(const std::optional<Summary>& summary) {
    if (!summary)
        return "–";
    // Median in bold, then the range in brackets, as in **12.3** (10.1–15.8).
    return format("**%.1f**", summary->median) + format(" (%.1f–", summary->min) +
           format("%.1f)", summary->max);
}

// Failures and oddities, counted by kind: "2× did not end on Enter".
std::string notes(const ProgramResults& results) {
    // A program the list marks missing was never run; its reason stands alone in the notes.
    if (!results.program->missing.empty())
        return "not measured: " + results.program->missing;
    std::map<std::string, int> counts;
    for (const auto& run : results.runs) {
        // Each run counts under at most one kind, checked in this order: failed, pixels still
        // changing, then any exit other than status 0.
        if (!run.ok)
            ++counts[run.failure];
        else if (!run.settled)
            ++counts["pixels still changing at the timeout"];
        else if (!WIFEXITED(run.exit_status) || WEXITSTATUS(run.exit_status) != 0)
            ++counts[describe_status(run.exit_status)];
    }
    std::string text;
    // The std::map orders the kinds by their text, so notes come out alphabetically, joined with
    // "; ".
    for (const auto& [what, count] : counts)
        text += (text.empty() ? "" : "; ") + std::to_string(count) + "× " + what;
    return text;
}

// Returns the first program with that label, or nullptr, which ratio_cell shows as a dash.
const ProgramResults* find(const std::vector<ProgramResults>& results, const std::string& label) {
    for (const auto& entry : results)
        if (entry.program->label == label)
            return &entry;
    return nullptr;
}

std::string ratio_cell(const ProgramResults* numerator, const ProgramResults* denominator,
                       const Figure& figure) {
    if (!numerator || !denominator)
        return "–";
    const auto top = summarise(*numerator, figure);
    const auto bottom = summarise(*denominator, figure);
    // A denominator median of zero or below also gives a dash; medians 30 and 120 give 0.25×.
    if (!top || !bottom || bottom->median <= 0.0)
        return "–";
    return format("%.2f×", top->median / bottom->median);
}

// Appends " value |"; piecewise, which also keeps GCC 12's -Wrestrict
// false positive on `" " + std::string` away.
void add_cell(std::string& row, const std::string& value) {
    row += ' ';
    row += value;
    row += " |";
}

std::string today() {
    char text[32];
    const std::time_t now = std::time(nullptr);
    // The time is formatted in UTC, matching the suffix in the pattern.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

} // namespace

std::string describe_machine() {
    std::string model = "unknown CPU";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.starts_with("model name")) {
            // Takes the text after ": " on the first "model name" line; without such a line the
            // model stays "unknown CPU".
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    utsname name{};
    uname(&name);
    // Gives the online processor count from sysconf, then the kernel's name and release from
    // uname.
    return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores (nproc), " + model + ", " +
           name.sysname + " " + name.release;
}

std::string load_average() {
    std::ifstream loadavg("/proc/loadavg");
    std::string one_minute = "?";
    // Reads only the first field, the one-minute average; "?" stays when the file cannot be
    // opened.
    loadavg >> one_minute;
    return one_minute;
}

std::string markdown_report(const ReportContext& context,
                            const std::vector<ProgramResults>& results,
                            const std::vector<Ratio>& ratios) {
    std::string text;
    text += "Measured " + today() + " on " + context.machine + "; X server: " + context.server +
            "; load average " + context.load + ".\n\n";
    // The paragraph takes the poll interval and the stability time from the run options, so it
    // states the settings actually used.
    text += std::to_string(context.runs) +
            " runs of each program, interleaved (one run of every program per round, in an "
            "order shuffled each round), after one discarded warm-up run of each: caches are warm. "
            "Times are from "
            "just before exec; *painted* is the first read of the window's final pixels "
            "(read every " +
            format("%.1f", context.paint.poll_interval_ms) + " ms, final once unchanged for " +
            format("%.0f", context.paint.stable_ms) +
            " ms); *Enter→exit* is from the XTest Return press to the exit seen by the "
            "benchmark; peak RSS is wait4's ru_maxrss. Cells are **median** (min–max).\n\n";
    // The header and separator rows follow columns(), so every row below needs one cell per
    // column, between the runs cell and the notes cell.
    text += "| program | runs |";
    for (const auto& column : columns())
        add_cell(text, column.heading);
    text += " notes |\n|---|---|";
    for (std::size_t i = 0; i < columns().size(); ++i)
        text += "---|";
    text += "---|\n";
    for (const auto& entry : results) {
        // Good runs over all runs, for example 19/20 when one run failed.
        text += "| " + entry.program->label + " | " + std::to_string(good_runs(entry).size()) +
                "/" + std::to_string(entry.runs.size()) + " |";
        for (const auto& column : columns())
            add_cell(text, summary_cell(summarise(entry, column.figure)));
        add_cell(text, notes(entry));
        text += '\n';
    }
    // Without ratios the report ends after the main table.
    if (ratios.empty())
        return text;
    text += "\nRatios of medians (below 1.00× means the first is faster or smaller):\n\n";
    text += "| comparison |";
    for (const auto& column : columns())
        add_cell(text, column.heading);
    text += "\n|---|";
    for (std::size_t i = 0; i < columns().size(); ++i)
        text += "---|";
    text += "\n";
    for (const auto& ratio : ratios) {
        // A ratio label that matches no program yields a row of dashes, not an error.
        const auto* numerator = find(results, ratio.numerator);
        const auto* denominator = find(results, ratio.denominator);
        text += "| " + ratio.numerator + " / " + ratio.denominator + " |";
        for (const auto& column : columns())
            add_cell(text, ratio_cell(numerator, denominator, column.figure));
        text += "\n";
    }
    return text;
}

std::string csv_runs(const std::vector<ProgramResults>& results) {
    // One line per run, failed runs included, numbered from 1 within each program. Times keep
    // three decimals, memory two, and text fields are wrapped in double quotes.
    std::string text = "program,run,ok,created_ms,mapped_ms,painted_ms,settled,enter_to_exit_ms,"
                       "peak_rss_mib,exit,failure\n";
    for (const auto& entry : results) {
        for (std::size_t i = 0; i < entry.runs.size(); ++i) {
            const auto& run = entry.runs[i];
            text += "\"" + entry.program->label + "\"," + std::to_string(i + 1) + "," +
                    (run.ok ? "1" : "0") + format(",%.3f", run.created) +
                    format(",%.3f", run.mapped) + format(",%.3f", run.painted) +
                    (run.settled ? ",1" : ",0") + format(",%.3f", run.enter_to_exit) +
                    format(",%.2f", run.peak_rss_mib) + ",\"" + describe_status(run.exit_status) +
                    "\",\"" + run.failure + "\"\n";
        }
    }
    return text;
}

} // namespace bench
