// Loaded by the shared-library tests: one exported function.
extern "C" __attribute__((visibility("default"))) int luma_sample_answer() {
  return 42;
}
