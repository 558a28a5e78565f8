#pragma once

#include "engine/objects/GameObject3D.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>

class NeedTemplate;
struct TemplateManager;

// One running need: its template and the template's sounds, under a name of its own.
class NeedInstance : public GameObject3D {
public:
    explicit NeedInstance(std::shared_ptr<NeedTemplate> needTemplate);

    // A new instance of the need manager's template of the id (none when it holds no need of that id),
    // kept in the manager's instances under its name.
    static boost::intrusive_ptr<NeedInstance> Create(TemplateManager& needs, const std::string& needId);

    const std::shared_ptr<NeedTemplate>& GetTemplate() const { return template_; }

private:
    std::shared_ptr<NeedTemplate> template_;
};

using NeedInstancePtr = boost::intrusive_ptr<NeedInstance>;
