# The version header, generated from project(VERSION) into the build tree, so
# that the tools print, and callers compile against, the library's own version.
set(ZETV4_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZETV4DataAdminVersion.h.in
  ${ZETV4_GENERATED_INCLUDE_DIR}/ZETV4DataAdminVersion.h @ONLY)
add_library(ZETV4DataAdminVersion INTERFACE)
target_include_directories(ZETV4DataAdminVersion INTERFACE $<BUILD_INTERFACE:${ZETV4_GENERATED_INCLUDE_DIR}>)
