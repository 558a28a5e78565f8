// CSceneManager, part: loading and saving scene files.
#include "lumora/core/Printer.h"
#include "lumora/scene/SceneFileReader.h"
#include "lumora/scene/SceneFileWriter.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {
namespace {

constexpr twf::LogSeverity kError = twf::LogSeverity::Error;

} // namespace

const char* CSceneManager::getSceneNodeTypeName(uint32_t typeCode) const {
    // Walks the list from the back, so when several factories know the code, the one latest in
    // factories_ gives the name.
    for (auto factory = factories_.rbegin(); factory != factories_.rend(); ++factory)
        if (const char* name = (*factory)->getTypeNameOfCode(typeCode)) return name;
    return nullptr;
}

bool CSceneManager::loadScene(const char* fileName, ISceneUserDataSerializer* serializer) {
    // A missing file system or a null name takes the same path as a file that cannot be opened.
    // The local pointer holds the file for the whole read, as the overload below receives only a
    // raw one.
    io::ReadFilePtr file = fileSystem_ && fileName ? fileSystem_->createAndOpenFile(fileName) : nullptr;
    if (!file) return twf::logAndReturn(false, os::kEngineLog, kError, "Unable to open scene file", fileName);
    return loadScene(file.get(), serializer);
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* serializer) {
    if (!file) return twf::logAndReturn(false, os::kEngineLog, kError, "Unable to open scene file");
    boost::intrusive_ptr<io::IXMLReader> reader = fileSystem_ ? fileSystem_->createXMLReader(file) : nullptr;
    if (!reader)
        return twf::logAndReturn(false, os::kEngineLog, kError, "Scene is not a valid XML file",
                                 file->getFileName());
    // A false result does not undo anything: nodes added before the reader gave up stay in the
    // scene.
    return CSceneFileReader(*this, reader, serializer).read();
}

bool CSceneManager::saveScene(const char* fileName, ISceneUserDataSerializer* serializer) {
    io::WriteFilePtr file =
        fileSystem_ && fileName ? fileSystem_->createAndWriteFile(fileName, false, false) : nullptr;
    // Nothing is logged here when opening fails, unlike in loadScene; the caller has only the
    // return value.
    return file && saveScene(file, serializer);
}

bool CSceneManager::saveScene(const io::WriteFilePtr& file, ISceneUserDataSerializer* serializer) {
    boost::intrusive_ptr<io::CXMLWriter> writer =
        file && fileSystem_ ? fileSystem_->createXMLWriter(file) : nullptr;
    // The one case in which this overload answers false.
    if (!writer) return false;
    CSceneFileWriter(*this, writer, serializer).write();
    return true;
}

} // namespace scene
} // namespace lumora
