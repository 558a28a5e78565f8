#pragma once

namespace socialLib {

// The library's process-wide objects: made with their default constructor on first use.
template <class T> class CSingleton {
public:
    static T* getInstance() {
        if (!s_instance) s_instance = new T();
        return s_instance;
    }
    // The program keeps its instance to the end; a test frees it to start the next one afresh.
    static void releaseInstance() {
        delete s_instance;
        s_instance = nullptr;
    }

private:
    static inline T* s_instance = nullptr;
};

} // namespace socialLib
