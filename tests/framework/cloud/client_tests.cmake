# The cloud client's tests, included by this folder's CMakeLists into cloud_tests.
set(TALVERY_CLOUD_CLIENT_TESTS
  connection_test.cpp
  packet_test.cpp
  token_entity_test.cpp
  token_test.cpp
)
# They talk to the stand-in; linked once cloud_tests exists, at the end of this folder.
cmake_language(DEFER CALL target_link_libraries cloud_tests PRIVATE talvery_standin)
