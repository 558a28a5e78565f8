#pragma once

namespace plume {

class Character;
class RenderHandler;

// While a container draws its children: an effect pass of its own when its filters change the picture,
// otherwise its blend mode when no container above set one.
class ContainerEffect {
public:
    explicit ContainerEffect(Character* container);
    ~ContainerEffect();
    ContainerEffect(const ContainerEffect&) = delete;
    ContainerEffect& operator=(const ContainerEffect&) = delete;

private:
    Character* container_;
    RenderHandler* handler_;
    bool effectPass_ = false;
    bool blended_ = false;
};

} // namespace plume
