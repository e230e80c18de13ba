# One INTERFACE target carries the language level, warnings, strictness defines and sanitizer
# flags; every target of the project links it PRIVATE.
add_library(zandrel_options INTERFACE)
target_compile_features(zandrel_options INTERFACE cxx_std_20)
target_compile_options(zandrel_options INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor>
  $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8 /permissive->)
target_compile_definitions(zandrel_options INTERFACE
  QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_USE_QSTRINGBUILDER
  $<$<BOOL:${WIN32}>:NOMINMAX UNICODE _UNICODE WIN32_LEAN_AND_MEAN>)
target_include_directories(zandrel_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(ZANDREL_SANITIZE STREQUAL "address")
  target_compile_options(zandrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(zandrel_options INTERFACE -fsanitize=address,undefined)
elseif(ZANDREL_SANITIZE STREQUAL "thread")
  target_compile_options(zandrel_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zandrel_options INTERFACE -fsanitize=thread)
elseif(NOT ZANDREL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZANDREL_SANITIZE must be address, thread or empty")
endif()
