#pragma once

#include "core/constants/Constant.h"
#include "core/constants/ConstantId.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Every tuning value of the game, read by its position in the constants file. The names of each
// entry (namespace, constant) serve the device overrides only.
class ConstantsTable {
public:
    using NamePair = std::pair<std::string, std::string>;

    // The one table, created empty on first use and never destroyed.
    static ConstantsTable& GetInstance();

    // Replaces the contents from the constants file; ends the process with the fatal line when no
    // usable file exists.
    void Load();

    // The entry at the named position; a neutral entry (kind None, 0, empty text) beyond the end.
    const Constant& Get(ConstantId id) const;
    // The entry to override; null beyond the end.
    Constant* GetMutable(ConstantId id);

    size_t GetCount() const { return entries_.size(); }
    const std::vector<NamePair>& GetNames() const { return names_; }

    // The loader's operations: an entry, then its names at the same position.
    void Append(const Constant& entry) { entries_.push_back(entry); }
    void AddName(const std::string& local, const std::string& name) { names_.emplace_back(local, name); }
    void Clear();
    void Swap(ConstantsTable& other);

private:
    std::vector<Constant> entries_;
    std::vector<NamePair> names_;
};

// The float value of the entry at the named position in the one table.
float ConstantFloat(ConstantId id);
// The text value of the entry at the named position in the one table.
std::string ConstantText(ConstantId id);
