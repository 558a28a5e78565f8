#pragma once

#include <string>

// The game's side of the save file and its cloud copy.
class CloudSaveGlue {
public:
    static CloudSaveGlue& GetInstance();

    // The local save file: Documents and the file name of constants string #23.
    std::string GetLocalSavePath() const;
    bool HasLocalSave() const;
};
