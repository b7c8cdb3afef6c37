# One interface target carries the language level, warnings and Qt strictness for every target.
add_library(tidewick_options INTERFACE)
target_compile_features(tidewick_options INTERFACE cxx_std_20)
target_compile_options(tidewick_options INTERFACE -Wall -Wextra -Wpedantic)
if(TIDEWICK_WERROR)
  target_compile_options(tidewick_options INTERFACE -Werror)
endif()
target_compile_definitions(tidewick_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_STRICT_ITERATORS QT_USE_QSTRINGBUILDER
  TIDEWICK_VERSION="${PROJECT_VERSION}")

if(TIDEWICK_SANITIZE)
  target_compile_options(tidewick_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tidewick_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzzing build: coverage instrumentation for libFuzzer plus ASan and UBSan on every target,
# so the code under test (tidewick_platform) is instrumented, not only the fuzz target. The fuzz
# targets add -fsanitize=fuzzer at link time for libFuzzer's main().
if(TIDEWICK_FUZZ)
  target_compile_options(tidewick_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tidewick_options INTERFACE -fsanitize=address,undefined)
endif()
