"""The parts of scripts/check-layers: the C++ reader, the census of process-wide state and the
self-test's tree."""
