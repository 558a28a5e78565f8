#pragma once

namespace platform {

// The device's motion sensors. Linux machines have none: samples come from whoever drives the
// stand-in (tests, or a tool), and the gyroscope is absent until it is declared available.

struct AccelerationSample {
    double x = 0;
    double y = 0;
    double z = 0;
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const AccelerationSample& sample) = 0;
};

// The shared accelerometer: hands each sample to its delegate, if any.
class Accelerometer {
public:
    static Accelerometer& shared();

    void setDelegate(AccelerometerDelegate* delegate) { delegate_ = delegate; }
    AccelerometerDelegate* delegate() const { return delegate_; }
    void setUpdateInterval(double seconds) { updateInterval_ = seconds; }
    double updateInterval() const { return updateInterval_; }

    // A new sample from the sensor.
    void deliver(const AccelerationSample& sample);

private:
    AccelerometerDelegate* delegate_ = nullptr;
    double updateInterval_ = 0;
};

struct Attitude {
    double roll = 0;
    double yaw = 0;
    double pitch = 0;
};

// Device motion from the gyroscope.
class MotionManager {
public:
    bool isGyroAvailable() const;
    void setGyroUpdateInterval(double seconds) { gyroUpdateInterval_ = seconds; }
    double gyroUpdateInterval() const { return gyroUpdateInterval_; }
    void startDeviceMotionUpdates() { active_ = true; }
    void stopDeviceMotionUpdates() { active_ = false; }
    bool isDeviceMotionActive() const { return active_; }
    // The latest attitude, in radians.
    Attitude attitude() const;

private:
    double gyroUpdateInterval_ = 0;
    bool active_ = false;
};

// The platform's device orientation: 0 unknown, 1 portrait, 2 upside down, 3 landscape left,
// 4 landscape right, 5 face up, 6 face down.
int deviceOrientation();

// Driving the stand-in.
void setGyroAvailable(bool available);
void setDeviceAttitude(const Attitude& attitude);
void setDeviceOrientation(int orientation);
// The user turns the device: the orientation changes and kDeviceOrientationDidChange is posted. On
// the main thread only.
void turnDevice(int orientation);

} // namespace platform
