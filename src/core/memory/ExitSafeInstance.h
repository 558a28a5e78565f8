#pragma once

// The one object of a type, made on first use (thread-safe) and destroyed at exit; asked for after
// that, during the rest of the exit, it answers null instead of the destroyed object.
template <class T> T* ExitSafeInstance() {
    // A plain flag is never destroyed, so it can still be read after the object is gone.
    static bool destroyed = false;
    struct Holder {
        T object;
        ~Holder() { destroyed = true; }
    };
    static Holder holder;
    return destroyed ? nullptr : &holder.object;
}
