/*
 * Computes the irradiance at a point from the volumes in the manager's list. apply reads modeFlags
 * and either takes a single volume or gathers candidates and blends them, by weight or between
 * two. Volumes that contain the point count fully, while those outside fade with distance and take
 * part only with EM_OUTSIDE_VOLUMES. getShaderConstants runs the same path and converts the result
 * for the shader.
 */
#include "lumora/irradiance/IrradianceManager.h"

#include "lumora/core/Printer.h"

#include <algorithm>

namespace lumora {
namespace irradiance {

namespace {

SIrradianceSample zero() {
    return SIrradianceSample::makeAmbient(core::vector3df(0.0f, 0.0f, 0.0f));
}

// Fading runs from the volume's own sample at its box to nothing at its falloff distance and stays
// there beyond; a volume without a falloff lights only its inside.
bool reachesOutside(const CIrradianceVolume& volume, float distance) {
    // The test for a positive falloff also protects the divisions by falloffDistance in
    // applyWeighted and fadedSample.
    return volume.falloffDistance > 0.0f && distance <= volume.falloffDistance;
}

} // namespace

CIrradianceManager::~CIrradianceManager() {
    clear();
}

void CIrradianceManager::clear() {
    // Deletes what is in the list at this moment: a volume taken out through getVolumes is no
    // longer the manager's to delete, and the same pointer must not be listed twice.
    for (CIrradianceVolume* volume : volumes_)
        delete volume;
    volumes_.clear();
}

SIrradianceShaderConstants CIrradianceManager::getShaderConstants(const core::vector3df& point) {
    return SIrradianceSample::toShaderConstants(apply(point));
}

SIrradianceSample CIrradianceManager::fadedSample(const CIrradianceVolume& volume, float distance,
                                                  const core::vector3df& point) const {
    SIrradianceSample sample;
    volume.sample(sample, point, layer);
    // Needs a falloff above 0, which the callers ensure. At distance 2.5 with a falloff of 10, t
    // is 0.25 and three quarters of the sample's light remain.
    const float t = std::min(std::max(distance / volume.falloffDistance, 0.0f), 1.0f);
    SIrradianceSample faded;
    SIrradianceSample::lerp(faded, sample, zero(), t);
    return faded;
}

SIrradianceSample CIrradianceManager::apply(const core::vector3df& point) {
    if (!(modeFlags & EM_COMBINE)) return applySingle(point);
    const bool weighted = (modeFlags & EM_WEIGHTED) != 0;
    // EM_WEIGHTED wins when both bits are set; EM_COMBINE with neither gives zero.
    const bool twoVolumes = !weighted && (modeFlags & EM_TWO_VOLUMES) != 0;
    if (!weighted && !twoVolumes) return zero();

    std::vector<SCandidate> candidates;
    std::vector<SCandidate> outside;
    for (const CIrradianceVolume* volume : volumes_) {
        if (volume->contains(point)) {
            candidates.push_back({volume, 0.0f, true});
            continue;
        }
        if (!(modeFlags & EM_OUTSIDE_VOLUMES)) continue;
        const float distance = volume->getDistance(point);
        if (reachesOutside(*volume, distance)) outside.push_back({volume, distance, false});
    }
    // Weighting uses inside and outside volumes together. The two-volume mode turns to the outside
    // ones only when no volume contains the point.
    if (weighted || candidates.empty()) candidates.insert(candidates.end(), outside.begin(), outside.end());
    return weighted ? applyWeighted(candidates, point) : applyTwoVolumes(candidates, point);
}

SIrradianceSample CIrradianceManager::applySingle(const core::vector3df& point) const {
    const CIrradianceVolume* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const CIrradianceVolume* volume : volumes_) {
        // The first containing volume in list order ends the search, even if a nearby one was
        // already noted.
        if (volume->contains(point)) {
            SIrradianceSample sample;
            volume->sample(sample, point, layer);
            return sample;
        }
        if (!(modeFlags & EM_OUTSIDE_VOLUMES)) continue;
        const float distance = volume->getDistance(point);
        if (maximumDistance >= distance && volume->falloffDistance > 0.0f &&
            (!nearest || distance < nearestDistance)) {
            nearest = volume;
            nearestDistance = distance;
        }
    }
    if (nearest) return fadedSample(*nearest, nearestDistance, point);
    // With no volume to use, this mode answers with magenta rather than the zero of the combining
    // modes.
    return SIrradianceSample::makeAmbient(core::vector3df(1.0f, 0.0f, 1.0f));
}

SIrradianceSample CIrradianceManager::applyWeighted(const std::vector<SCandidate>& candidates,
                                                    const core::vector3df& point) const {
    SIrradianceSample accumulator = zero();
    float weightSum = 0.0f;
    for (const SCandidate& candidate : candidates) {
        SIrradianceSample sample;
        candidate.volume->sample(sample, point, layer);
        if (candidate.contains) {
            accumulator.add(sample);
            weightSum += 1.0f;
            continue;
        }
        // Falls from 1 at the box to 0 at the falloff distance: distance 3 with a falloff of 4
        // weighs 0.25.
        const float weight = 1.0f - candidate.distance / candidate.volume->falloffDistance;
        sample.scale(weight);
        accumulator.add(sample);
        weightSum += weight;
    }
    // A lone candidate is not normalized, as dividing by its own weight would undo its fade.
    // Weights 1 and 0.25 are divided by 1.25; a sum of 0, with all volumes exactly at their
    // falloff, is not divided.
    if (candidates.size() >= 2 && weightSum > 0.0f) accumulator.scale(1.0f / weightSum);
    return accumulator;
}

SIrradianceSample CIrradianceManager::applyTwoVolumes(const std::vector<SCandidate>& candidates,
                                                      const core::vector3df& point) const {
    if (candidates.empty()) return zero();
    const SCandidate& first = candidates.front();
    // Containing volumes are stored with exactly 0, so the comparison is exact. Testing this first
    // means several containing volumes never reach the limit of two; the first listed is used.
    if (first.distance == 0.0f) {
        SIrradianceSample sample;
        first.volume->sample(sample, point, layer);
        return sample;
    }
    if (candidates.size() == 1) return fadedSample(*first.volume, first.distance, point);
    if (candidates.size() > 2) {
        os::Printer::log("Warning : can't modulate more than 2 volumes...", ELL_WARNING);
        return zero();
    }
    const SCandidate& second = candidates[1];
    SIrradianceSample a, b, result;
    first.volume->sample(a, point, layer);
    second.volume->sample(b, point, layer);
    // The nearer volume dominates: distances 1 and 3 give t = 0.25, so 75% of the first and 25% of
    // the second.
    SIrradianceSample::lerp(result, a, b, first.distance / (first.distance + second.distance));
    return result;
}

} // namespace irradiance
} // namespace lumora
