#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace lumora {
namespace io {
class IFileSystem;
}
} // namespace lumora

// The texts of the current language, looked up by string id or by table and key.
class LocalizationService : public virtual lumora::IReferenceCounted {
public:
    static constexpr int32_t kLanguageCount = 10;

    LocalizationService();
    ~LocalizationService() override;

    void SetFileSystem(lumora::io::IFileSystem* fileSystem);
    // Makes the language current (its index goes into the game's options).
    void LoadLanguage(int32_t language);
    void Unload();

    // Without loaded text tables every look-up answers the empty text.
    std::string GetString(uint32_t id) const;
    std::string GetStringByTableName(const std::string& table, const std::string& key) const;

    int32_t GetCurrentLanguage() const;
    // The language number of the cross-promotion services; 0 outside 1 to 9.
    int32_t GetCrossPromotionCode(int32_t language) const;

private:
    boost::intrusive_ptr<lumora::io::IFileSystem> fileSystem_;
};
