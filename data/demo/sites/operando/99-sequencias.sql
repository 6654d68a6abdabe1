-- The site's programs take their keys from the tables' sequences; the rows above were written
-- with their keys spelled out, so each sequence goes on from the highest key its column holds,
-- as it would have after those programs wrote them.
DO $$
DECLARE
    r record;
    maior bigint;
BEGIN
    FOR r IN
        SELECT c.table_name, c.column_name,
               substring(c.column_default FROM 'nextval\(''([^'']+)''') AS sequencia
          FROM information_schema.columns c
         WHERE c.table_schema = 'public' AND c.column_default LIKE 'nextval(%'
           AND c.data_type IN ('smallint', 'integer', 'bigint')
    LOOP
        EXECUTE format('SELECT max(%I) FROM public.%I', r.column_name, r.table_name) INTO maior;
        IF maior IS NOT NULL AND maior > 0 THEN
            PERFORM setval(r.sequencia, maior);
        END IF;
    END LOOP;
END
$$;
