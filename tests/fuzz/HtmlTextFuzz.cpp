// HTML text with a style sheet: the input is CSS, a zero byte, then the HTML a 100-pixel field lays out.
#include "FuzzInput.h"

#include "plume/player/Player.h"
#include "plume/text/ASStyleSheet.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"
#include "support/PlumeRecordingHost.h"

#include <string>

namespace {

volatile size_t sink; // keeps the layout asked for
constexpr float kFieldSide = 100;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzzsupport::inputText(data, size);
    // Only the first zero byte divides the input: "a{}", zero, "<b>" gives split 3, CSS "a{}" and
    // HTML "<b>".
    const size_t split = input.find('\0');
    const std::string css = input.substr(0, split);
    // Without a zero byte the whole input is CSS and the HTML is empty. The test for npos is
    // needed because npos + 1 wraps to 0, which would hand the whole input over as HTML too.
    const std::string html = split == std::string::npos ? std::string() : input.substr(split + 1);
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::ASStyleSheet> sheet(new plume::ASStyleSheet(player.get()));
    plume::CSSReader::parse(sheet.get(), css.c_str());
    plume::smart_ptr<plume::EditTextCharacterDef> def(
        new plume::EditTextCharacterDef(player.get(), kFieldSide, kFieldSide));
    plume::smart_ptr<plume::EditTextCharacter> field(player->createEditTextCharacter(def.get(), nullptr, 0));
    field->setStandardMember(56, plume::ASValue(static_cast<plume::ASObject*>(sheet.get())));
    // The length goes along with the pointer, so further zero bytes in the HTML do not shorten
    // what is passed.
    field->setText(plume::String(html.c_str(), int(html.size())), true);
    // The total starts at the style count, so the value stored in the sink depends on both the
    // parsed sheet and the laid out records.
    size_t glyphs = size_t(sheet->styleCount());
    for (const plume::TextGlyphRecord& record : field->records())
        glyphs += record.glyphs.size();
    sink = glyphs;
    return 0;
}
