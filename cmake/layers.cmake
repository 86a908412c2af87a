# The layer table: each layer and the layers its code may include.
# Both the build (target links) and the `layering` test read this table.
set(ZENTAVO_LAYERS foundation model cloud cloud_postgres host services hub widgets ui app backend guard)

set(ZENTAVO_ALLOWED_foundation foundation)
set(ZENTAVO_ALLOWED_model      foundation model)
set(ZENTAVO_ALLOWED_cloud      foundation model cloud)
# The store engine on PostgreSQL (src/cloud_postgres): the family server's alone.
set(ZENTAVO_ALLOWED_cloud_postgres foundation model cloud cloud_postgres)
set(ZENTAVO_ALLOWED_host       foundation host)
set(ZENTAVO_ALLOWED_services   foundation model cloud services)
set(ZENTAVO_ALLOWED_hub        foundation model cloud host services hub)
set(ZENTAVO_ALLOWED_widgets    foundation model cloud services hub widgets)
set(ZENTAVO_ALLOWED_ui         foundation model cloud services hub widgets ui)
set(ZENTAVO_ALLOWED_app        foundation model cloud host services hub widgets ui app backend)
set(ZENTAVO_ALLOWED_backend    foundation model cloud cloud_postgres backend)
# The system service that enforces web rules (guard/): it stands apart from the program.
set(ZENTAVO_ALLOWED_guard      foundation model guard)
