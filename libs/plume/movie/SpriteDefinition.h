#pragma once

#include "plume/base/Array.h"
#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/movie/MovieDefinition.h"

namespace plume {

// The timeline of a DefineSprite tag, or the one empty frame of a clip made at run time. Dictionary
// questions and the movie-wide values go to the containing movie; definitions inside are refused.
// Class ids 15, 13 and 14.
class SpriteDefinition : public MovieDefinitionSub {
public:
    // Without a movie: one frame holding one plain tag.
    SpriteDefinition(Player* player, MovieDefinitionSub* movie);
    ~SpriteDefinition() override;

    // The DefineSprite body after its id.
    void read(Stream* in);

    bool is(int classId) const override;
    int getVersion() const override;
    float getWidthPixels() const override { return 1.0f; }
    float getHeightPixels() const override { return 1.0f; }
    float getFrameRate() const override;
    const FrameList* getPlaylist(int frame) const override;
    CharacterDef* getExportedResource(const String& name) override;
    CharacterDef* getCharacterDef(int id) override;
    // A movie clip playing this sprite under `parent`, with the parent's root.
    Character* createCharacterInstance(Character* parent, int id) override;
    bool getLabeledFrame(const StringI& label, int* frame) override;
    void getNamedFrames(std::vector<NamedFrame>* out) override { sortNamedFrames(namedFrames_, out); }
    const String* getFrameLabel(int frame) override { return labelAtOrBefore(namedFrames_, frame); }
    void addCharacter(int id, CharacterDef* definition) override;
    void addExecuteTag(ExecuteTag* tag) override;
    void addInitAction(int spriteId, ExecuteTag* tag) override;
    void addFrameName(const char* name) override;
    BitmapCharacter* getBitmapCharacter(int id) override;
    void addBitmapCharacter(int id, BitmapCharacter* bitmap) override;
    void exportResource(const String& name, CharacterDef* definition) override;

    MovieDefinitionSub* getMovie() const { return movie_; }

private:
    MovieDefinitionSub* movie_;
    array<FrameList> playlist_;
    NamedFrameTable namedFrames_;
};

} // namespace plume
