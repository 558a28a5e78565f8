/*
 * Turns a tab-separated description into a music file's bytes by replaying its lines as calls on a
 * ZlnWriter. WriteZlnFromSource splits a line into a keyword and fields, Source::line picks the
 * writer call, and Fields hands out the values in order while remembering a failure. Names become
 * indices as their lines are read, so a segment, state or rule must be described before a line
 * that refers to it. The bytes are built once all lines have passed.
 */
#include "sampledata/ZlnSource.h"

#include "sampledata/DataFile.h"
#include "sampledata/WavWriter.h"
#include "sampledata/ZlnWriter.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace sampledata {
namespace {

// One description line's fields after its keyword, read in order; any bad one marks the line bad.
class Fields {
public:
    explicit Fields(const std::vector<std::string>& fields) : fields_(fields) {}
    // Also demands that all fields were used: a line with one field too many is bad even when each
    // value parsed.
    bool good() const { return good_ && next_ == fields_.size(); }
    // Past the end it returns a shared empty string and records the failure, so callers can read
    // all their fields first and check good() once.
    const std::string& text() {
        static const std::string none;
        if (next_ >= fields_.size()) {
            good_ = false;
            return none;
        }
        return fields_[next_++];
    }
    double number() {
        const std::string& field = text();
        char* end = nullptr;
        const double value = std::strtod(field.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12x" leaves end at the x and
        // fails. An empty field would otherwise pass as 0.
        if (field.empty() || *end != '\0') good_ = false;
        return value;
    }
    // A fraction is cut off: "2.9" gives 2.
    int32_t integer() { return static_cast<int32_t>(number()); }
    // The index of a name defined earlier.
    int32_t name(const std::map<std::string, int32_t>& names) {
        const std::string& field = text();
        // A dash means no reference and gives -1 without marking the line bad, unlike an unknown
        // name below.
        if (field == "-") return -1;
        const auto found = names.find(field);
        if (found == names.end()) {
            good_ = false;
            return -1;
        }
        return found->second;
    }

private:
    const std::vector<std::string>& fields_;
    size_t next_ = 0;
    bool good_ = true;
};

class Source {
public:
    bool line(const std::string& keyword, Fields& f);
    std::string entry;
    ZlnWriter zln;

private:
    ZlnWriter::Format format_;
    std::map<std::string, int32_t> segments_, states_, rules_;
};

bool Source::line(const std::string& keyword, Fields& f) {
    if (keyword == "entry") {
        entry = f.text();
    } else if (keyword == "format") {
        // Segment and cue lines turn seconds into frames with this format's rate, so the format
        // line belongs before them. At two bytes per 16-bit sample, stereo has a blockAlign of 4.
        format_.channels = static_cast<uint16_t>(f.integer());
        format_.sampleRate = static_cast<uint32_t>(f.integer());
        format_.blockAlign = static_cast<uint16_t>(2 * format_.channels);
        zln.format(format_);
    } else if (keyword == "segment") {
        const std::string name = f.text();
        std::vector<double> tones;
        if (!ReadTones(f.text(), tones)) return false;
        const double seconds = f.number(), level = f.number();
        const auto frames = static_cast<uint32_t>(std::lround(seconds * format_.sampleRate));
        const std::vector<int16_t> samples =
            WavWriter::Melody(tones, level, frames, format_.channels, format_.sampleRate);
        segments_[name] = zln.segment(WavWriter::Samples16(samples), frames);
    } else if (keyword == "cue") {
        const int32_t segment = f.name(segments_);
        const double seconds = f.number();
        zln.cue(segment, static_cast<int32_t>(std::lround(seconds * format_.sampleRate)));
    } else if (keyword == "state") {
        const std::string name = f.text();
        const int32_t playlist = f.integer();
        // The assignment evaluates its right side before the map inserts the name, so the first
        // state gets 0 and the second 1, in step with the writer's entries.
        states_[name] = static_cast<int32_t>(states_.size());
        zln.state(playlist, name);
    } else if (keyword == "rule") {
        const std::string name = f.text();
        ZlnWriter::Rule rule;
        rule.mode = static_cast<uint32_t>(f.integer());
        rule.syncType = static_cast<uint32_t>(f.integer());
        rule.startFrom = static_cast<uint32_t>(f.integer());
        rule.endSelect = static_cast<uint32_t>(f.integer());
        rule.fadeIn = static_cast<float>(f.number());
        rule.fadeInEnd = static_cast<float>(f.number());
        rule.fadeOut = static_cast<float>(f.number());
        rule.fadeOutDelay = static_cast<float>(f.number());
        rules_[name] = static_cast<int32_t>(rules_.size());
        zln.rule(rule);
    } else if (keyword == "transition") {
        const int32_t from = f.name(states_), to = f.name(states_), rule = f.name(rules_);
        zln.transition(from, to, rule, f.integer());
    } else if (keyword == "playlist") {
        // Read in its own statement because C++ does not fix the order in which call arguments are
        // evaluated.
        const int32_t order = f.integer();
        zln.playlist(order, f.integer());
    } else if (keyword == "group") {
        ZlnWriter::Group group;
        group.playlist = f.integer();
        group.random = f.text() == "random";
        group.history = f.integer();
        group.loopCount = f.integer();
        group.pickCount = f.integer();
        zln.group(group);
    } else if (keyword == "element") {
        // elementIndex keeps its -1, so the writer numbers the element by its position in the
        // playlist.
        ZlnWriter::Element element;
        element.playlist = f.integer();
        element.group = f.integer();
        element.segment = f.name(segments_);
        element.startFrom = f.integer();
        element.tail = f.integer();
        element.playCount = f.integer();
        element.weight = f.integer();
        zln.element(element);
    } else {
        return false;
    }
    // The writer may already hold an entry made from bad fields; false makes WriteZlnFromSource
    // give up the whole Source.
    return f.good();
}

} // namespace

bool WriteZlnFromSource(const std::string& path, std::string& entryName, std::string& bytes,
                        std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    Source source;
    for (const SourceLine& line : lines) {
        std::vector<std::string> fields;
        std::stringstream text(line.text);
        // An empty field between two tabs is kept, but a tab at the end of the line adds no field.
        for (std::string field; std::getline(text, field, '\t');)
            fields.push_back(field);
        const std::string keyword = fields.empty() ? "" : fields.front();
        if (!fields.empty()) fields.erase(fields.begin());
        Fields f(fields);
        if (!source.line(keyword, f)) {
            error = path + ":" + std::to_string(line.number) + ": a bad \"" + keyword + "\" line";
            return false;
        }
    }
    if (source.entry.empty()) {
        error = path + ": no \"entry\" line names the file in the bank";
        return false;
    }
    entryName = source.entry;
    bytes = source.zln.finish();
    return true;
}

} // namespace sampledata
