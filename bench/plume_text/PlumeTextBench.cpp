// Laying out a 500-character HTML text field (paragraphs, bold, italic, coloured and sized runs and
// entities, wrapped at 300 pixels) with formatText, against the 16.7 ms of a frame at 60 frames a second.
// The glyphs are device glyphs no provider draws, so the time is the layout's own.
#include "plume/player/Player.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"
#include "support/PlumeRecordingHost.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr double kFrameBudgetMicroseconds = 1e6 / 60;
constexpr size_t kTextLength = 500;
constexpr float kFieldWidth = 300;
constexpr float kFieldHeight = 400;

// Tagged runs repeated until the text is 500 characters long.
std::string htmlText() {
    const std::string piece =
        "<p>Gold <b>120</b> &amp; <i>gems</i> <font color=\"#FFCC00\" size=\"+2\">x3</font> "
        "for the <u>island</u> shop &lt;new&gt;</p>";
    std::string text;
    while (text.size() + piece.size() <= kTextLength)
        text += piece;
    text.append(kTextLength - text.size(), 'a');
    return text;
}

void BM_PlumeTextFormatHtml(benchmark::State& state) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::EditTextCharacterDef> def(
        new plume::EditTextCharacterDef(player.get(), kFieldWidth, kFieldHeight));
    def->multiline = true;
    plume::smart_ptr<plume::EditTextCharacter> field(player->createEditTextCharacter(def.get(), nullptr, 0));
    field->setText(plume::String(htmlText().c_str()), true);
    size_t records = 0;
    for (auto _ : state) {
        field->formatText();
        records = field->records().size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["budget_us"] = kFrameBudgetMicroseconds;
    state.counters["records"] = double(records);
    state.counters["characters"] = double(kTextLength);
}
BENCHMARK(BM_PlumeTextFormatHtml)->Unit(benchmark::kMicrosecond);

} // namespace
