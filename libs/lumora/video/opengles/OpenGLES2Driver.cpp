/*
 * Starts, tears down and restores the OpenGL ES 2.0 driver. Start-up goes from the current context
 * through the entry points, initDriver and the limits, and publishes the driver only after the
 * last step. On a change of context the programs and stages are collected from the shader manager
 * and released or rebuilt, while restoreRenderStates puts back the program, the attribute arrays
 * and the material's uniforms from the members that recorded them. The irradiance constants are
 * cached for one camera until the pass ends.
 */
#include "lumora/video/opengles/OpenGLES2Driver.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/DriverMakers.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/opengles/GLSLParameterCommit.h"
#include "lumora/video/opengles/GLSLShaderManager.h"
#include "lumora/video/opengles/OpenGLESDriver.h"
#include "twf/app/App.h"

#include <algorithm>

namespace lumora {
namespace video {

// Pairs with the extern template declaration in the header: the common driver's members for these
// two types are generated here, and other sources link to them.
template class CCommonGLDriver<CProgrammableGLDriver, detail::CProgrammableGLFunctionPointerSet>;

namespace {

// The restore walks at most this many arrays by the enabled mask; the others are switched off.
constexpr uint32_t kMaskedAttributeArrays = 32;

} // namespace

// For "OpenGL ES GLSL ES 1.00" the scan stops at "1.00", which is what gets parsed and logged. A
// null text gives 0, which is below the minimum and fails start-up, and leaves fromDigit as the
// caller set it.
uint32_t parseGLSLVersion(const char* text, const char** fromDigit) {
    if (!text) return 0;
    while (*text && (*text < '0' || *text > '9'))
        ++text;
    *fromDigit = text;
    return detail::parseGLVersion(text);
}

// The manager receives this before the base class is constructed, which works because its
// constructor only stores the pointer.
CProgrammableGLDriver::CProgrammableGLDriver(CDeviceStub* device,
                                             const core::dimension2d<int32_t>& screenSize,
                                             const detail::CProgrammableGLFunctionPointerSet& functions)
    : CCommonGLDriver(device, screenSize, new CGLSLShaderManager(this), functions) {}

CProgrammableGLDriver::~CProgrammableGLDriver() {
    // The driver's own reference goes first so that it does not keep the program alive through the
    // clean-up below.
    currentProgram_.reset();
    releaseDriverResources();
    irradianceCamera_.reset();
    // GL objects go while the entry points are still there; shaders held elsewhere keep only their
    // definitions.
    getShaderManager()->unloadAll();
    getShaderManager()->removeUnusedShaders();
}

CGLSLShaderManager* CProgrammableGLDriver::getGLSLShaderManager() const {
    return static_cast<CGLSLShaderManager*>(getShaderManager());
}

irradiance::CIrradianceManager* CProgrammableGLDriver::getIrradianceManager() {
    if (!irradianceManager_)
        irradianceManager_ = std::make_unique<irradiance::CIrradianceManager>(getDevice());
    return irradianceManager_.get();
}

void CProgrammableGLDriver::updateIrradiance() {
    const scene::CSceneManager* scene = getDevice() ? getDevice()->getSceneManager() : nullptr;
    scene::CCameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
    // Without a camera there is nothing to keep: the origin is sampled each time.
    if (camera && camera == irradianceCamera_) return;
    // Holding a reference keeps the cached camera's address from being reused by a new camera,
    // which would then pass for the old one.
    irradianceCamera_ = camera;
    const core::vector3df centre = camera ? camera->getBoundingBox().getCenter() : core::vector3df(0, 0, 0);
    irradiance_ = getIrradianceManager()->getShaderConstants(centre);
}

void CProgrammableGLDriver::endPass() {
    irradianceCamera_.reset();
}

void CProgrammableGLDriver::queryMaxVertexAttributes() {
    // The call is qualified because this method hides the handler's of the same name. The limit is
    // copied to bound the array loop in restoreRenderStates.
    CGLSLShaderHandler::queryMaxVertexAttributes(gl_);
    managedAttributeArrays_ = getMaxVertexAttributes();
}

namespace {

// The GLSL programs of the manager, and their stages with those the manager keeps, each once.
void collectPrograms(const CGLSLShaderManager& manager, std::vector<CGLSLShader*>& programs,
                     std::vector<CGLSLShaderCode*>& stages) {
    for (const boost::intrusive_ptr<IShader>& shader : manager.getShaders())
        if (auto* program = dynamic_cast<CGLSLShader*>(shader.get())) {
            programs.push_back(program);
            stages.push_back(program->getVertexCode().get());
            stages.push_back(program->getFragmentCode().get());
        }
    for (const boost::intrusive_ptr<IShaderCode>& code : manager.getShaderCodes())
        stages.push_back(dynamic_cast<CGLSLShaderCode*>(code.get()));
    // Two programs sharing vertex stage V, with fragment stages F and G, contribute V, F, V, G,
    // and the manager's own list can name them again. Sorting brings equal pointers together, so
    // unique leaves V, F and G and no stage is released or restored twice.
    std::sort(stages.begin(), stages.end());
    stages.erase(std::unique(stages.begin(), stages.end()), stages.end());
    stages.erase(std::remove(stages.begin(), stages.end(), nullptr), stages.end());
}

} // namespace

void CProgrammableGLDriver::releaseProgramObjects() {
    moveProgramsAcrossContexts(false);
}

void CProgrammableGLDriver::restoreProgramObjects() {
    moveProgramsAcrossContexts(true);
}

// Programs let go before their stages; in the new context the stages come first, since a program links
// the stages it holds.
void CProgrammableGLDriver::moveProgramsAcrossContexts(bool restore) {
    std::vector<CGLSLShader*> programs;
    std::vector<CGLSLShaderCode*> stages;
    collectPrograms(*getGLSLShaderManager(), programs, stages);
    if (!restore)
        for (CGLSLShader* program : programs)
            program->releaseGL();
    for (CGLSLShaderCode* stage : stages)
        restore ? stage->restoreGL() : stage->releaseGL();
    if (restore)
        for (CGLSLShader* program : programs)
            program->restoreGL();
}

void CProgrammableGLDriver::restoreRenderStates() {
    restoreRenderState();
    if (currentProgram_) gl_.UseProgram(currentProgram_->getProgram());
    // Shifting the 32-bit mask by 32 or more is undefined, hence the clamp. With 16 arrays and a
    // mask of 5, arrays 0 and 2 are switched on and the other 14 off.
    const uint32_t masked = std::min(managedAttributeArrays_, kMaskedAttributeArrays);
    for (uint32_t array = 0; array < managedAttributeArrays_; ++array) {
        if (array < masked && (enabledAttributeArrays_ >> array & 1) != 0)
            gl_.EnableVertexAttribArray(array);
        else
            gl_.DisableVertexAttribArray(array);
    }
    const CMaterial* material = getCurrentMaterial().get();
    const STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    // For pass 0, setupPass skips usePassProgram when the program is already current, so its
    // material uniforms have to be sent here; a relinked program starts with them at zero.
    if (!currentProgram_ || !technique || technique->PassCount == 0 ||
        technique->Passes[0].Shader != currentProgram_)
        return;
    const SRenderPass& pass = technique->Passes[0];
    CGLSLParameterCommit(*this, *currentProgram_, nullptr, nullptr)
        .commitMaterial(*material, pass.Bindings, pass.Bindings + pass.MaterialBindingCount, 0);
}

void COpenGLES2Driver::create(boost::intrusive_ptr<IVideoDriver>& out, CDeviceStub* device) {
    out.reset();
    twf::App* app = twf::App::getInstance();
    if (!app || !app->hasCurrentContext()) return;
    detail::CProgrammableGLFunctionPointerSet functions;
    if (!detail::loadProgrammableGLFunctions(functions)) return;
    const twf::CreationSettings& settings = app->getCreationSettings();
    const core::dimension2d<int32_t> size(settings.width, settings.height);
    boost::intrusive_ptr<COpenGLES2Driver> driver(new COpenGLES2Driver(device, size, functions));
    if (!driver->initDriver(&app->getContextSettings())) return;
    // The screen's framebuffer, with its stencil buffer, is bound before the limits are read.
    app->prepare(0);
    if (!driver->genericDriverInit(size)) return;
    out = driver;
}

namespace {

boost::intrusive_ptr<IVideoDriver> makeOpenGLES2Driver(CDeviceStub* device) {
    boost::intrusive_ptr<IVideoDriver> driver;
    COpenGLES2Driver::create(driver, device);
    return driver;
}

} // namespace

void registerOpenGLESDrivers() {
    // Only pointers to the maker functions are passed, so no context has to exist yet.
    setDriverMaker(EDT_OGLES2, &makeOpenGLES2Driver);
    setDriverMaker(EDT_OGLES1, &COpenGLESDriver::make);
}

} // namespace video
} // namespace lumora
