#pragma once

#include "plume/base/Rect.h"
#include "plume/display/CharacterDef.h"
#include "plume/render/FillStyle.h"
#include "plume/render/FinalShape.h"
#include "plume/render/MeshSet.h"

#include <memory>
#include <vector>

namespace plume {

class MovieDefinition;
class Stream;
struct CxForm;
struct Matrix;

// A style count (UI8, and with `extended` a UI16 after 255) as far as the open tag can hold it: each
// style takes at least `minBytes`, so a count past what is left of the tag is cut, with a log line
// naming the `kind` of styles.
int readStyleCount(Stream* in, bool extended, int minBytes, const char* kind);

// A vector shape: fill and line styles, outline paths in twips, the bound in pixels and the meshes
// tessellated so far, one set per scale band it was drawn at.
class ShapeCharacterDef : public CharacterDef {
public:
    // Scales the curve tolerance of every shape.
    static float curveErrorFactor;

    explicit ShapeCharacterDef(Player* player) : CharacterDef(player) {}
    ~ShapeCharacterDef() override;

    // The shape tag's body after the id; without styles (a font glyph) the style arrays stay as they are.
    void read(Stream* in, int tagCode, bool withStyle = true, MovieDefinition* movie = nullptr);
    void display(Character* instance) override;
    bool pointTestLocal(float x, float y) const override;
    void getBound(Rect* bound) const override { *bound = bound_; }

    // Draws with a cached mesh set fine enough for the scale, or a new one 25 % finer than needed.
    void displayWithStyles(const Matrix& matrix, const CxForm& cxform, float pixelScale,
                           const std::vector<FillStyle>& fills, const std::vector<LineStyle>& lines);
    // The bound of the path starts and anchors, in pixels.
    void computeBound();
    void clearMeshCache() { meshCache_.clear(); }
    // Takes the source's styles, paths, bounds and stroke flags; its meshes are made again when drawn.
    void copyShape(const ShapeCharacterDef& source);

    // A morph shape fills in its start and end shapes' styles and bound itself.
    std::vector<FillStyle>& editFillStyles() { return fills_; }
    std::vector<LineStyle>& editLineStyles() { return lines_; }
    void setBound(const Rect& bound) { bound_ = bound; }
    const std::vector<FillStyle>& fillStyles() const { return fills_; }
    const std::vector<LineStyle>& lineStyles() const { return lines_; }
    const ShapeGeometry& geometry() const { return geometry_; }
    // The cached sets' tolerances, largest first.
    std::vector<float> meshTolerances() const;

protected:
    std::vector<FillStyle> fills_;
    std::vector<LineStyle> lines_;
    ShapeGeometry geometry_;
    Rect bound_;

private:
    struct CachedSet {
        float tolerance;
        std::unique_ptr<MeshSet> set;
    };

    void readStyles(Stream* in, int tagCode, MovieDefinition* movie, bool drawn = true);

    Rect edgeBound_;
    bool nonScalingStrokes_ = false;
    bool scalingStrokes_ = false;
    std::vector<CachedSet> meshCache_;
};

} // namespace plume
