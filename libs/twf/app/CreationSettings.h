#pragma once

#include <cstdint>

namespace twf {

enum Orientation : int32_t {
    ORIENTATION_PORTRAIT = 1,
    ORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
    ORIENTATION_LANDSCAPE_RIGHT = 4,
    ORIENTATION_LANDSCAPE_LEFT = 8,
};

// How the window and the OpenGL ES context are made. The application owns one copy, the shell another.
struct CreationSettings {
    int32_t reservedA = 0x12345678;
    int32_t reservedB = 0x12345678;
    int32_t width = 0x12345678; // main screen pixels, portrait; the shell fills it
    int32_t height = 0x12345678;
    bool flagA = false;
    bool flagB = false;
    bool flagC = false;
    bool stencil = false; // ask the views for an 8-bit stencil buffer
    bool fullscreen = false;
    bool flagD = false;
    int32_t updateMode = 1; // 1 display link, 2 repeating timer, 3 update thread, 4 event pump
    bool flagE = true;
    bool ftpServer = false;
    void* reservedPtr = nullptr;
    float contentScale = 1.0f;
    int32_t renderApi = 4; // bit 2: OpenGL ES 2.0, bit 1: OpenGL ES 1.1
    uint8_t colorBits = 16;
    uint8_t depthBits = 16; // 24 asks for a 24-bit depth buffer
    int32_t msaa = 0;       // 0 off, 1 two samples, other values four
    int32_t reservedInt = 0;
    bool flagF = false;
    int32_t sharedContexts = 0; // extra contexts sharing the main one's resources (at most 1)
    bool flagG = true;
    int32_t initialOrientation = 0;
    int32_t allowedOrientations = 0; // 0 means both landscape orientations
    char appName[64] = "appname";
    char reservedNames[8][64];
    uint32_t reservedWord;
};

// The graphics context the views were made with, as the video driver is handed it at its start.
struct ContextSettings {
    int32_t renderApi = 0; // the creation settings' API bits
    int32_t sharedContexts = 0;
    int32_t colorBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t msaa = 0; // as in the creation settings
};

// Platform handles handed to the shell and the video driver; only the extra contexts are used here.
struct PlatformInfo {
    static constexpr int kMaxExtraContexts = 1;
    void* reserved = nullptr;
    union {
        void* handles[8];
    } platform = {};
    void* extraContexts[kMaxExtraContexts] = {};
};

} // namespace twf
