/*
 * Holds the simulated sensor state for the process: setters store it, getters read it, and
 * turnDevice also announces the new orientation. Acceleration samples are not stored but go
 * straight to the delegate on the caller's thread.
 */
#include "platform/motion/Motion.h"

#include "platform/app/NotificationCenter.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::atomic<bool> gyroAvailable{false};
std::atomic<int> orientation{0};
// An attitude is three doubles; the lock makes a reader get roll, yaw and pitch from the same
// update.
std::mutex attitudeLock;
Attitude currentAttitude;

} // namespace

Accelerometer& Accelerometer::shared() {
    static Accelerometer accelerometer;
    return accelerometer;
}

void Accelerometer::deliver(const AccelerationSample& sample) {
    if (delegate_) delegate_->didAccelerate(sample);
}

bool MotionManager::isGyroAvailable() const {
    return gyroAvailable;
}

Attitude MotionManager::attitude() const {
    std::lock_guard<std::mutex> hold(attitudeLock);
    return currentAttitude;
}

int deviceOrientation() {
    return orientation;
}

void setGyroAvailable(bool available) {
    gyroAvailable = available;
}

void setDeviceAttitude(const Attitude& attitude) {
    std::lock_guard<std::mutex> hold(attitudeLock);
    currentAttitude = attitude;
}

void setDeviceOrientation(int value) {
    orientation = value;
}

void turnDevice(int value) {
    // Set before posting, so that an observer asking deviceOrientation gets the new value.
    setDeviceOrientation(value);
    NotificationCenter::defaultCenter().post(kDeviceOrientationDidChange, nullptr);
}

} // namespace platform
