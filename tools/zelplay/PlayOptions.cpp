/*
 * Turns the command line into PlayOptions and picks a decoder from the sound's file extension.
 * ParseOptions walks the arguments once, then checks the sound through DecoderTypeOf. On failure
 * it fills in error, and options may already be partly changed.
 */
#include "PlayOptions.h"

#include "zel/decoder/DecoderInterface.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace zelplay {

bool ParseOptions(int argc, char** argv, PlayOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--bank" || argument == "--fade" || argument == "--out";
        // Checked before the branches below, which step to the next argument without looking at
        // argc again.
        if (takesValue && i + 1 >= argc) {
            error = argument + " needs a value";
            return false;
        }
        if (argument == "--bank") {
            options.bank = argv[++i];
        } else if (argument == "--out") {
            options.out = argv[++i];
        } else if (argument == "--fade") {
            char* end = nullptr;
            options.fadeSeconds = std::strtof(argv[++i], &end);
            // The number must use up the whole argument: "2s" stops at the s and is refused, as is
            // a negative time.
            if (*end != '\0' || options.fadeSeconds < 0.0f) {
                error = std::string("not a fade time: ") + argv[i];
                return false;
            }
        } else if (!argument.empty() && argument[0] == '-') {
            error = "unknown option " + argument;
            return false;
        } else if (options.sound.empty()) {
            options.sound = argument;
        } else {
            error = "one sound at a time";
            return false;
        }
    }
    if (options.sound.empty()) {
        error = "no sound given";
        return false;
    }
    if (DecoderTypeOf(options.sound) < 0) {
        error = "no decoder for " + options.sound;
        return false;
    }
    return true;
}

// Only the text after the last dot counts, whatever its case, so "door.open.OGG" is taken as
// Vorbis. A name without a dot gives -1.
int DecoderTypeOf(const std::string& sound) {
    const size_t dot = sound.rfind('.');
    if (dot == std::string::npos) return -1;
    const char* extension = sound.c_str() + dot + 1;
    if (strcasecmp(extension, "wav") == 0) return zel::kDecoderMSWav;
    if (strcasecmp(extension, "ogg") == 0) return zel::kDecoderStbVorbis;
    if (strcasecmp(extension, "mpc") == 0) return zel::kDecoderMPC8;
    return -1;
}

} // namespace zelplay
