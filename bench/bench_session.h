// A test fixture's set-up and tear-down, used outside a test so benchmarks
// run on the same session the tests use.
#pragma once

template <class Fixture> class BenchSession : public Fixture {
  public:
    void TestBody() override {}
    void start() {
        this->SetUp();
    }
    void stop() {
        this->TearDown();
    }
};
