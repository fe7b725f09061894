// Loader of the course tables (being written).
