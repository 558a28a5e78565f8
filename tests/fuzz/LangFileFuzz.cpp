// Language text files read by the localization service through an engine file system over the
// sandbox, then looked up by id and by key.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"
#include "lumora/io/TwfFileSystem.h"

namespace {

constexpr uint32_t kTableShift = 16;
constexpr uint32_t kTablesLookedUp = 4;
constexpr uint32_t kEntriesLookedUp = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const boost::intrusive_ptr<lumora::io::IFileSystem> files(
        new lumora::io::CTwfFileSystem(fuzzsupport::sandbox().fs()));
    fuzzsupport::bundleFile("texts/text." + LanguageFileCode(LANGUAGE_ENGLISH) + ".lang",
                            fuzzsupport::inputText(data, size));
    const boost::intrusive_ptr<LocalizationService> service(new LocalizationService());
    service->SetFileSystem(files);
    if (!service->LoadLanguage(LANGUAGE_ENGLISH)) return 0;
    for (uint32_t table = 0; table < kTablesLookedUp; ++table) {
        for (uint32_t entry = 0; entry < kEntriesLookedUp; ++entry)
            service->GetString(table << kTableShift | entry);
        service->GetStringByKey(int32_t(table), "TITLE");
    }
    return 0;
}
