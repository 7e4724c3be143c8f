#pragma once

#include "runtime/LockingPolicies.h"
#include "runtime/Notifier.h"
#include "runtime/Property.h"
#include "runtime/Signal.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// A share of a usage counter: creating it adds its amount, destroying it subtracts it.
class MemoryUsageToken
{
public:
    MemoryUsageToken (std::atomic<std::int64_t>& counter, std::uint64_t amount = 0) noexcept;
    ~MemoryUsageToken();

    MemoryUsageToken (const MemoryUsageToken&) = delete;
    MemoryUsageToken& operator= (const MemoryUsageToken&) = delete;

    // Holds `newAmount` from now on, adding the difference to the counter.
    void update (std::uint64_t newAmount) noexcept;
    std::uint64_t getAmount() const noexcept { return amount; }

private:
    std::atomic<std::int64_t>* counter;
    std::uint64_t amount;
};

// Receives a monitor's usage reports; this product reports nothing.
class MemoryUsageReporter
{
public:
    virtual ~MemoryUsageReporter() = default;

    virtual void reportItem (const std::string&, const std::string&) {}
    virtual void reportLine (const std::string&) {}
    virtual void flush() {}

    Signal<void, LockingPolicies::RecursiveMutexLocking> changed;
    bool enabled = false;
};

class MemoryUsageListener
{
public:
    virtual ~MemoryUsageListener() = default;
    virtual void memoryUsageChanged() = 0;
};

// What may reserve memory from a monitor.
class MemoryUsageReservation
{
public:
    virtual ~MemoryUsageReservation() = default;
};

// Watches how much memory the instances of the process use and may refuse new reservations.
class MemoryUsageMonitor : public MemoryUsageReservation,
                           public Notifier<MemoryUsageListener, LockingPolicies::SpinLockLocking>
{
public:
    ~MemoryUsageMonitor() override = default;

    virtual std::unique_ptr<MemoryUsageToken> createUsageToken() = 0;
    virtual std::unique_ptr<MemoryUsageToken> createReservationToken() = 0;
    virtual void refresh() = 0;
    virtual bool mayReserve (std::uint64_t bytes) = 0;
    virtual MemoryUsageReporter& getReporter() = 0;
    virtual void setReportTitle (const std::string& title) = 0;
    virtual double getUsageFraction() const = 0;

    // The last usage figures a monitor published.
    Value<float, LockingPolicies::RecursiveMutexLocking> usageFraction { 0.0f };
    Value<int, LockingPolicies::RecursiveMutexLocking> usageLevel { 0 };
};

// The monitor of this product: it counts tokens and allows everything.
class NullMemoryUsageMonitor final : public MemoryUsageMonitor
{
public:
    std::unique_ptr<MemoryUsageToken> createUsageToken() override { return std::make_unique<MemoryUsageToken> (usage); }
    std::unique_ptr<MemoryUsageToken> createReservationToken() override
    {
        return std::make_unique<MemoryUsageToken> (usage);
    }
    void refresh() override {}
    bool mayReserve (std::uint64_t) override { return true; }
    MemoryUsageReporter& getReporter() override { return reporter; }
    void setReportTitle (const std::string&) override {}
    double getUsageFraction() const override { return 0.0; }

    std::int64_t getUsage() const noexcept { return usage.load(); }

private:
    std::atomic<std::int64_t> usage { 0 };
    MemoryUsageReporter reporter;
};

// The process-wide monitor handed to every instance, built on first use and kept until unload.
MemoryUsageMonitor& sharedMemoryUsageMonitor();
