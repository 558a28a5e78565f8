#pragma once
// Queries of the common OpenGL ES driver. Included by CommonGLDriverObjects.h.

#include <GLES2/gl2ext.h>

namespace lumora {
namespace video {

namespace detail {

// Not in the OpenGL ES headers: sample counting comes from desktop GL's occlusion queries.
constexpr uint32_t kGLSamplesPassed = 0x8914;
constexpr uint32_t kGLQueryTargets[EQT_COUNT] = {kGLSamplesPassed, GL_ANY_SAMPLES_PASSED_EXT,
                                                 GL_ANY_SAMPLES_PASSED_CONSERVATIVE_EXT};

} // namespace detail

// A query over a GL query object. Without one (a driver or context without query objects) it counts
// nothing: no result is ever available and the result is 0.
template <class Final, class Set>
class CCommonGLDriver<Final, Set>::CQuery : public CCommonGLDriverBase::CQueryBase {
public:
    CQuery(CCommonGLDriver* driver, E_QUERY_TYPE type) : CQueryBase(driver, type) {
        if (Final::kQueryObjects && driver->queryCapability(detail::EGLC_OCCLUSION_QUERIES) &&
            driver->gl().GenQueriesEXT)
            driver->gl().GenQueriesEXT(1, &glName_);
    }
    ~CQuery() override {
        auto* driver = static_cast<CCommonGLDriver*>(driver_);
        driver->deleteGLName(&Set::DeleteQueriesEXT, glName_, driver->hasCurrentGLContext());
    }

    uint32_t getGLTarget() const { return detail::kGLQueryTargets[getType()]; }

protected:
    bool isResultAvailableImpl() const override { return read(GL_QUERY_RESULT_AVAILABLE_EXT) != 0; }
    uint32_t getResultImpl() const override { return read(GL_QUERY_RESULT_EXT); }

private:
    GLuint read(GLenum name) const {
        GLuint value = 0;
        if (glName_ != 0)
            static_cast<CCommonGLDriver*>(driver_)->gl().GetQueryObjectuivEXT(glName_, name, &value);
        return value;
    }
};

template <class Final, class Set>
boost::intrusive_ptr<IQuery> CCommonGLDriver<Final, Set>::createQueryImpl(E_QUERY_TYPE type) {
    return boost::intrusive_ptr<IQuery>(new CQuery(this, type));
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::beginQueryImpl(IQuery& query) {
    const auto& glQuery = static_cast<const CQuery&>(query);
    if (glQuery.getGLName() != 0) gl_.BeginQueryEXT(glQuery.getGLTarget(), glQuery.getGLName());
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::endQueryImpl(IQuery& query) {
    const auto& glQuery = static_cast<const CQuery&>(query);
    if (glQuery.getGLName() != 0) gl_.EndQueryEXT(glQuery.getGLTarget());
}

} // namespace video
} // namespace lumora
